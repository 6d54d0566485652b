// Which file is viewed: the name on the command line, the file list at
// start-up and on F8, and the names and files that show nothing.
#include <filesystem>

#include "tesview_fixture.h"

namespace tessel::tesview {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::current_path()))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted to make two listings
  // comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(TesviewStory, TheCommandLineNameIsMatchedWithoutRegardToCase) {
  struct Case { const char* onDisk; const char* commandLine; };
  // The last two cases show where a name is cut. "my file" ends at the blank and opens MY.TSL, and
  // "longnamexyz" keeps its first 8 characters.
  for (Case c : {Case{"ADDRESS.TSL", "address"}, Case{"add.tsl", "add.tsl"},
                 Case{"Phone.Tsl", "PHONE"}, Case{"MY.TSL", "my file"},
                 Case{"LONGNAME.TSL", "longnamexyz"}}) {
    SCOPED_TRACE(c.commandLine);
    // Each round has a directory of its own, so no card file of an earlier round can be opened in
    // place of the one meant.
    testing::ScratchDir own;
    std::vector<CardRecord> records = StoryRecords(1);
    // The card's first line holds the file's own name, so the screen shows which file was opened.
    records[0].SetLine(1, c.onDisk);
    testing::WriteFileBytes(c.onDisk, CardFileBytes(records));
    console::HeadlessConsole fresh;
    Viewer v(fresh);
    fresh.Type({key::F7});
    RunTesview(v, c.commandLine);
    EXPECT_EQ(fresh.Text(9, 24, 35).substr(0, std::string(c.onDisk).size()), c.onDisk);
    // The name is kept as spelt on disk, not as typed.
    EXPECT_EQ(v.file.name, c.onDisk);
  }
}

TEST_F(TesviewStory, NamesAndFilesWithNothingToShowBeepAndEndLeavingNoFile) {
  testing::WriteFileBytes("EMPTY.TSL", "");
  // One byte short of a record, so the file holds nothing that can be shown.
  testing::WriteFileBytes("SHORT.TSL", std::string(255, 'x'));
  WriteCards("REAL.TSL", StoryRecords(2));
  std::vector<std::string> before = DirectoryNames();
  // REAL.TSL is there and can be shown. The last three names would open it if their leading
  // characters were just dropped, so each must be refused as a whole.
  for (const char* commandLine : {"missing", "empty", "short", "/etc/passwd", "../real", ". real",
                                  "-real"}) {
    SCOPED_TRACE(commandLine);
    console::HeadlessConsole fresh;
    Viewer v(fresh);
    std::vector<console::Cell> screen(fresh.screen().cells().begin(), fresh.screen().cells().end());
    EXPECT_EQ(RunTesview(v, commandLine), 0);
    EXPECT_EQ(fresh.BeepCount(), 1);
    // No key is typed and none may be asked for: the viewer ends by itself after the beep, before
    // it draws anything.
    EXPECT_EQ(fresh.keyWaits, 0);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), fresh.screen().cells().begin()));
    EXPECT_EQ(DirectoryNames(), before);  // nothing created, nothing deleted
  }
  EXPECT_EQ(testing::ReadFileBytes("SHORT.TSL"), std::string(255, 'x'));
}

TEST_F(TesviewStory, ANameEndingAtAPathSeparatorStillOpensFromHere) {
  WriteCards("REAL.TSL", StoryRecords(2));
  con.Type({key::F7});
  // The name ends at the first slash, so "real" is left and the rest of the path is never
  // followed.
  Run("real/../../etc");
  EXPECT_EQ(WindowRow(1), "Name 1" + std::string(29, ' '));
}

TEST_F(TesviewStory, WithoutANameAndWithoutCardFilesTheListBeepsAndTheProgramEnds) {
  testing::WriteFileBytes("notes.txt", "hello");
  std::vector<console::Cell> before = Cells();
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(con.BeepCount(), 1);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"notes.txt"});
}

// The two files differ in their first line and in their number of records, so either one tells
// which file is open. The third file is no card file and must stay out of the list.
struct FileListStory : TesviewStory {
  void SetUp() override {
    std::vector<CardRecord> b = StoryRecords(3), a = StoryRecords(2);
    b[0].SetLine(1, "in beta");
    a[0].SetLine(1, "in alpha");
    WriteCards("beta.tsl", b);
    WriteCards("ALPHA.TSL", a);
    testing::WriteFileBytes("other.txt", "x");
  }
};

TEST_F(FileListStory, StartingWithoutANameListsTheCardFilesSortedWithAnEmptyEntry) {
  // Sorted as the upper-case names, spelt as on disk: "Zed" after "beta".
  WriteCards("Zed.tsl", StoryRecords(1));
  con.Type({key::End});
  EXPECT_THROW(Run(""), console::ScriptEnded);  // the list still waits
  EXPECT_EQ(con.Text(5, 4, 1), "┌");
  EXPECT_NE(con.RowText(5).find("LOAD"), std::string::npos);
  EXPECT_EQ(con.Text(6, 5, 9), "ALPHA.TSL");
  EXPECT_EQ(con.Text(7, 5, 8), "beta.tsl");
  EXPECT_EQ(con.Text(8, 5, 7), "Zed.tsl");
  // The entry after the last file is blank, and End moves the highlight onto it. That is why
  // beta.tsl on row 7 has the plain attribute 17.
  EXPECT_EQ(con.Text(9, 5, 14), std::string(14, ' '));
  EXPECT_EQ(con.Text(10, 5, 14), std::string(14, ' '));
  EXPECT_EQ(con.AttrAt(5, 4), 0x1F);
  EXPECT_EQ(con.AttrAt(7, 5), 0x17);
}

TEST_F(FileListStory, TheHighlightedEntryIsTakenOnEnterAndOnEsc) {
  struct Case { const char* story; std::vector<int> keys; const char* firstLine; };
  const Case cases[] = {
      {"Enter on the first", {key::Enter}, "in alpha"},
      {"Down, Enter", {key::Down, key::Enter}, "in beta"},
      {"Esc takes the highlighted entry", {key::Down, key::Esc}, "in beta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    console::HeadlessConsole fresh;
    Viewer v(fresh);
    for (int k : c.keys) fresh.Type({k});
    // F7 ends the viewer but leaves the record on the screen, where it can be read after the run.
    fresh.Type({key::F7});
    RunTesview(v, "");
    EXPECT_EQ(fresh.Text(9, 24, std::string(c.firstLine).size()), c.firstLine);
    EXPECT_EQ(fresh.Text(6, 5, 9), "         ");  // the list is gone
  }
}

TEST_F(FileListStory, TheEmptyEntryAtStartUpEndsTheProgram) {
  std::vector<console::Cell> before = Cells();
  // Picking the blank entry is a choice and ends quietly, while a directory without card files
  // beeps.
  con.Type({key::End, key::Enter});
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(con.BeepCount(), 0);
}

TEST_F(FileListStory, F8OpensAnotherFileAtItsFirstRecord) {
  // ALPHA.TSL has only two records, so the label # 3 after End can come only from beta.tsl.
  con.Type({key::PgDn, key::F8, key::Down, key::Enter, key::End, key::F7});
  Run("alpha");
  EXPECT_EQ(Label(), "           # 3");  // beta has three records
  con.script.clear();

  console::HeadlessConsole again;
  Viewer v(again);
  // Without End, the record shown is the one that F8 itself opens.
  again.Type({key::F8, key::Down, key::Enter, key::F7});
  RunTesview(v, "alpha");
  EXPECT_EQ(again.Text(9, 24, 7), "in beta");
  EXPECT_EQ(again.Text(17, 44, 14), "           # 1");
  EXPECT_EQ(again.Text(6, 5, 9), "         ");
}

TEST_F(FileListStory, F8WithNothingNewPickedOpensTheCurrentFileAgainAtRecordOne) {
  // PgDn goes to record 2 first, so the label # 1 shows that the file was opened anew. The blank
  // entry, which ends the program at start-up, means the current file here.
  con.Type({key::PgDn, key::F8, key::End, key::Enter, key::F7});
  Run("alpha");
  EXPECT_EQ(WindowRow(1).substr(0, 8), "in alpha");
  EXPECT_EQ(Label(), "           # 1");
}

TEST_F(FileListStory, F8ToAFileThatCannotBeShownBeepsAndEnds) {
  // The name sorts between ALPHA.TSL and beta.tsl, so one Down reaches it.
  testing::WriteFileBytes("AMPTY.TSL", "");
  std::vector<console::Cell> before = Cells();
  con.Type({key::F8, key::Down, key::Enter});  // ALPHA.TSL, AMPTY.TSL, beta.tsl
  EXPECT_EQ(Run("alpha"), 0);
  EXPECT_EQ(con.BeepCount(), 1);
  // The record window was already up when the file failed, so it has to be taken away again, and
  // the list with it.
  EXPECT_EQ(Cells(), before);
  EXPECT_TRUE(fs::exists("AMPTY.TSL"));
}

}  // namespace
}  // namespace tessel::tesview
