// The manager is started on damaged or unusual card files, settings and
// command lines: it loads what it can, stops cleanly on a file too large,
// and never loses a file it cannot save.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/permissions.h"
#include "support/program_fixture.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;
using console::key::F7;

class StartUpTest : public ProgramTest {
 protected:
  // Gives the bytes of a file with count identical records. Each record takes 256 bytes, so the
  // file ends exactly on a record boundary and a test can add a tail of its own.
  std::string CardsOf(int count) {
    std::vector<CardRecord> cards(std::size_t(count), MakeCard({"Card"}));
    return CardBytes(cards);
  }
};

// No keys are typed, so the run ends with ScriptEnded once the program asks for one. That ending
// shows start-up got as far as waiting for the user. The card file is empty on disk while the
// table already holds one blank record to show.
TEST_F(StartUpTest, EmptyDirectoryCreatesTheDefaultFileAndSetting) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_TRUE(Exists("ADDRESS.TSL"));
  EXPECT_EQ(SizeOf("ADDRESS.TSL"), 0u) << "nothing reaches the disk before a save";
  EXPECT_TRUE(Exists("tessel.dfl"));
  EXPECT_EQ(SizeOf("tessel.dfl"), 0u);
  EXPECT_FALSE(Exists("ADDRESS.$$L")) << "an empty file makes no backup";
  EXPECT_EQ(program.view.popupAttribute, 0x1F);
  EXPECT_EQ(program.table.recordCount, 1);
  EXPECT_EQ(console.Text(10, 28, 35), "           [Blank Record]          ");
  EXPECT_EQ(console.Text(8, 67, 10), "    1    1");
}

TEST_F(StartUpTest, OneRecordFileShowsBothEndBoxesWithDifferentCaptions) {
  WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Only card"})}));
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(1, 38, 14), "Tessel    1.2t");
  EXPECT_EQ(console.Text(16, 28, 35), "         ┌──────────────┐          ");
  EXPECT_EQ(console.Text(17, 38, 14), "Tessel    1.2t");
  // The two caption lines of each box are joined before comparing, so a difference in either line
  // is enough.
  EXPECT_NE(console.Text(2, 38, 14) + console.Text(3, 38, 14), console.Text(18, 38, 14) + console.Text(19, 38, 14));
  EXPECT_EQ(console.Text(20, 28, 35), "         └──────────────┘          ");
  EXPECT_EQ(console.Text(25, 38, 14), "Tessel    1.2t");
}

TEST_F(StartUpTest, ShortTailIsIgnored) {
  // 256 + 44 = 300 bytes make one whole record and 44 bytes over, which must not count as a second
  // record.
  WriteFileBytes("ADDRESS.TSL", CardsOf(1) + std::string(44, 'x'));
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 1);
  EXPECT_EQ(console.Text(8, 28, 4), "Card");
}

TEST_F(StartUpTest, ControlAndNulBytesAreDrawnAsGlyphs) {
  CardRecord card = MakeCard({"x"});
  // The length has to be given: the text starts with a NUL, and without the 11 the string would
  // end there and be empty.
  const std::string line = std::string("\0\x01\x07\x1B[31m\x7F\x0D\x0A", 11);
  card.SetLine(1, line);
  WriteFileBytes("ADDRESS.TSL", CardBytes({card, card}));
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(8, 28, 11), " ☺•←[31m⌂♪◙");
  EXPECT_EQ(console.Text(16, 28, 11), " ☺•←[31m⌂♪◙");
  // Column 31 is the fourth cell of the line that starts at column 28, which is where the escape
  // byte stands. Text gives the glyph for it, CharAt the raw value.
  EXPECT_EQ(console.CharAt(8, 31), 0x1B) << "the byte itself stays in the cell";
}

TEST_F(StartUpTest, OneRecordOverTheLimitStillLoads) {
  // 1202 is the largest count that loads. The next test uses 1203, so the two together pin the
  // boundary from both sides.
  WriteFileBytes("ADDRESS.TSL", CardsOf(1202));
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 1202);
  EXPECT_EQ(console.Text(8, 67, 10), "    1 1202");
}

TEST_F(StartUpTest, TwoRecordsOverTheLimitStopWithTheCantLoadLines) {
  WriteFileBytes("ADDRESS.TSL", CardsOf(1203));
  // ProgramEnded, not ScriptEnded: the program ends by itself and does not wait for a key. The
  // message is expected twice, in the farewell lines handed over at the end and on the screen from
  // row 1.
  ASSERT_EQ(Run(), RunEnd::ProgramEnded);
  EXPECT_EQ(ended.status, 0);
  ASSERT_EQ(ended.farewell.size(), 3u);
  EXPECT_EQ(ended.farewell[0], "Can't load ADDRESS.TSL, insufficent memory or disk space available.");
  EXPECT_EQ(ended.farewell[1], "Run Chkdsk from DOS; you need 512K memory available; make sure you have");
  EXPECT_EQ(ended.farewell[2], "disk space available for the program to build a backup on disk.");
  EXPECT_EQ(console.Text(1, 1, 22), "Can't load ADDRESS.TSL");
  EXPECT_EQ(console.Text(3, 1, 10), "disk space");
  EXPECT_EQ(console.AttrAt(1, 1), 0x07);
  EXPECT_EQ(console.RowText(5), std::string(80, ' '));
  EXPECT_EQ(SizeOf("ADDRESS.TSL"), 1203u * 256u) << "the file is left as it was";
  EXPECT_FALSE(Exists("ADDRESS.$$L"));
}

// The bytes are a std::string, not a pointer, so that a case can be put together at run time, as
// the one with 70 extra letters is.
struct SettingCase {
  const char* name;
  std::string bytes;
  const char* cardFile;
};

class DefaultSettingTable : public StartUpTest, public ::testing::WithParamInterface<SettingCase> {};

// The setting is compared byte for byte after the run, so neither padding nor lower case may be
// tidied up on disk, even where the name opened differs from the bytes read.
TEST_P(DefaultSettingTable, NamesTheFileOpenedAtStart) {
  WriteFileBytes("tessel.dfl", GetParam().bytes);
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, GetParam().cardFile);
  EXPECT_TRUE(Exists(GetParam().cardFile));
  EXPECT_EQ(ReadFileBytes("tessel.dfl"), GetParam().bytes) << "reading the setting never changes it";
}

// Names are cut at the padding, upper-cased and given .TSL. In LongerThan58 the letters T start at
// the ninth byte, after PHONE and three spaces, and leave no trace in the name. Where no usable
// character comes before the extension, the name falls back to ADDRESS. The lambda turns each case
// name into a test name, so these must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Settings, DefaultSettingTable,
    ::testing::Values(SettingCase{"Empty", "", "ADDRESS.TSL"}, SettingCase{"Short", "PH", "PH.TSL"},
                      SettingCase{"Padded", "PHONE   ", "PHONE.TSL"},
                      SettingCase{"LongerThan58", "PHONE   " + std::string(70, 'T'), "PHONE.TSL"},
                      SettingCase{"PunctuationOnly", "!?*/:,;", "ADDRESS.TSL"},
                      SettingCase{"DotFirst", ".TSL    ", "ADDRESS.TSL"},
                      SettingCase{"LowerCase", "things  ", "THINGS.TSL"}),
    [](const auto& info) { return std::string(info.param.name); });

// One argument can be a colour or a file name, so each case states both results: the one it sets
// and the one that must keep its default.
struct ArgumentCase {
  const char* name;
  const char* argument;
  int popupAttribute;
  const char* cardFile;
};

class CommandLineStart : public StartUpTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(CommandLineStart, OpensTheFileAndSetsThePopupColour) {
  // The setting names a file other than ADDRESS.TSL, so a case shows whether the name came from
  // the setting, the argument or the built-in fallback.
  WriteFileBytes("tessel.dfl", "PHONE   ");
  ASSERT_EQ(Run(GetParam().argument), RunEnd::ScriptEnded);
  EXPECT_EQ(program.view.popupAttribute, GetParam().popupAttribute);
  EXPECT_EQ(program.table.cardFileName, GetParam().cardFile);
  EXPECT_TRUE(Exists(GetParam().cardFile));
  EXPECT_EQ(ReadFileBytes("tessel.dfl"), "PHONE   ") << "a file argument does not change the default";
}

// A number in range sets the colour and leaves the file to the setting. A plain 0 is taken as a
// file name, yet 0.4 is a colour and is cut to 0. In DosPath the first eight characters are
// C:\DATA\, which leave CDATA once the punctuation is dropped. Punctuation alone gives ADDRESS,
// not the PHONE of the setting.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineStart,
                         ::testing::Values(ArgumentCase{"None", "", 0x1F, "PHONE.TSL"},
                                           ArgumentCase{"Colour78", "78", 78, "PHONE.TSL"},
                                           ArgumentCase{"Zero", "0", 0x1F, "0.TSL"},
                                           ArgumentCase{"ZeroPointFour", "0.4", 0, "PHONE.TSL"},
                                           ArgumentCase{"TooLarge", "40000", 0x1F, "40000.TSL"},
                                           ArgumentCase{"Work", "work", 0x1F, "WORK.TSL"},
                                           // Only the first 8 typed characters count.
                                           ArgumentCase{"DosPath", "C:\\DATA\\PHONE.TSL", 0x1F, "CDATA.TSL"},
                                           ArgumentCase{"OverLong", "averyveryverylongcardfilename.tsl", 0x1F,
                                                        "AVERYVER.TSL"},
                                           ArgumentCase{"Punctuation", "!?*", 0x1F, "ADDRESS.TSL"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, PathsAndLongNamesNeverLeaveTheCurrentDirectory) {
  for (const char* argument : {"C:\\DATA\\PHONE.TSL", "../../etc/passwd", "averyveryverylongcardfilename.tsl"}) {
    SCOPED_TRACE(argument);
    // Each argument gets its own console and program, so nothing from the start before it can
    // carry over.
    console::HeadlessConsole otherConsole;
    Program other(otherConsole);
    try {
      shell::StartUp(other, argument);
    } catch (const console::ScriptEnded&) {
    }
    const std::string& name = other.table.cardFileName;
    // The first separator, colon or dot must be the dot of the extension. For CDATA.TSL that is
    // position 5 of 9 characters, so one search rules out both a path and a second dot.
    EXPECT_EQ(name.find_first_of("\\/:."), name.size() - 4) << name;
    // Eight characters of name and four of extension make 12.
    EXPECT_LE(name.size(), 12u);
    EXPECT_EQ(name.substr(name.size() - 4), ".TSL");
    EXPECT_TRUE(Exists(name));
  }
  EXPECT_FALSE(fs::exists(scratch.path().parent_path() / "ETCPASSW.TSL"));
}

TEST_F(StartUpTest, StartUpInitialisesTheWindowKit) {
  int window = 5;
  kit::MakeWindow(program.kit, 10, 10, 30, 14, 1, 0x1F, "", window);
  kit::MouseRangeX(program.kit, 24, 144);
  // Makes sure the window was really open, as otherwise the check after start-up would pass
  // without proving anything.
  ASSERT_TRUE(kit::WindowOpen(program.kit, 5));
  shell::StartUp(program, "");
  EXPECT_FALSE(kit::WindowOpen(program.kit, 5));
  EXPECT_EQ(program.kit.mouseMinX, 0);
  EXPECT_EQ(program.kit.mouseMaxX, 639);
}

TEST_F(StartUpTest, MonochromeDisplayMovesTheCursorBottomLine) {
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.view.cursorBottomLine, 7);
  console::HeadlessConsole monoConsole;
  // Set before the program is built, so that it holds for whatever reads it from then on.
  monoConsole.colour = false;
  Program mono(monoConsole);
  try {
    shell::StartUp(mono, "");
  } catch (const console::ScriptEnded&) {
  }
  EXPECT_EQ(mono.view.cursorBottomLine, 12);
}

TEST_F(StartUpTest, ACardFileThatIsALinkLoopIsReportedWithItsReason) {
  fs::create_symlink("LOOP.TSL", "ADDRESS.TSL");
  // The two links point at each other, so opening either can never reach a file. The run must
  // still go on to the key wait, with the reason in the message slot and one beep.
  fs::create_symlink("ADDRESS.TSL", "LOOP.TSL");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.Text(23, 3, 19), "Load: Link loop    ");
  EXPECT_EQ(console.BeepCount(), 1);
  // is_symlink looks at the link itself. A check that follows links would fail on the loop.
  EXPECT_TRUE(fs::is_symlink("ADDRESS.TSL")) << "the link is left as it is";
}

TEST_F(StartUpTest, UnwritableDirectoryReportsTheSaveAndLosesNothing) {
  WriteFileBytes("ADDRESS.TSL", CardsOf(3));
  const std::string loaded = ReadFileBytes("ADDRESS.TSL");
  StartUpToFirstKey();
  // The edit is made straight in memory, so F7 is the only key the save needs.
  program.table.records[2].SetLine(1, "Edited");
  // The file itself stays writable, so the directory is the only thing that can stop the save.
  fs::permissions("ADDRESS.TSL", fs::perms::all);
  // Without write permission on the directory, no file can be created, renamed or deleted in it,
  // but those already there can still be read.
  fs::permissions(".", fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
  // Kept as a lambda because permission bits do not hold back a process running as root, so the
  // check is run through WithPermissionsEnforced.
  auto check = [&] {
    console.Type({F7});
    EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(console.Text(23, 3, 19).find("Quick Saved"), std::string::npos) << console.Text(23, 3, 19);
    EXPECT_EQ(console.AttrAt(23, 3), 0x7F);
    EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), loaded);
    EXPECT_FALSE(Exists("tempfile.$$$"));
    // The edit must survive in memory after the failed save, or the user's work would be gone from
    // both places.
    EXPECT_EQ(program.table.records[2].Line(1).substr(0, 6), "Edited");
  };
  EXPECT_TRUE(WithPermissionsEnforced(check));
  // Write permission is given back so that the files in the directory can be deleted again.
  fs::permissions(".", fs::perms::owner_all);
}

TEST_F(StartUpTest, ReadOnlyCardFileReportsTheSaveAndLosesNothing) {
  WriteFileBytes("ADDRESS.TSL", CardsOf(3));
  const std::string loaded = ReadFileBytes("ADDRESS.TSL");
  StartUpToFirstKey();
  program.table.records[1].SetLine(1, "Edited");
  fs::permissions(".", fs::perms::all);
  // The reverse of the test before: the directory is open and the file is read-only. A rename
  // could still replace such a file, so its unchanged bytes show that the save respects the file's
  // own mode.
  fs::permissions("ADDRESS.TSL", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto check = [&] {
    console.Type({F7});
    EXPECT_EQ(Continue(), RunEnd::ScriptEnded);
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(console.Text(23, 3, 19).find("Quick Saved"), std::string::npos) << console.Text(23, 3, 19);
    EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), loaded);
  };
  EXPECT_TRUE(WithPermissionsEnforced(check));
  fs::permissions(".", fs::perms::owner_all);
}

}  // namespace
}  // namespace tessel::testing

namespace tessel::testing {
namespace {

TEST_F(StartUpTest, ExitProgramShowsTheTitleAgainThenClearsAndEnds) {
  WriteFileBytes("ADDRESS.TSL", CardsOf(2));
  // The first key wait has to be reached, since the backup looked for at the end is not yet made
  // when the first frame is shown.
  StartUpToFirstKey();
  const int refreshesBefore = console.refreshes;
  try {
    shell::ExitProgram(program);
    // ExitProgram leaves by throwing ProgramEnd, so this line is reached only if it wrongly
    // returns.
    ADD_FAILURE() << "ExitProgram returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(end.farewell.empty());
  }
  // The title is cleared again before the end, so the final screen cannot show it. The refresh
  // count is the trace it leaves.
  EXPECT_GT(console.refreshes, refreshesBefore) << "the title screen was shown before the end";
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(console.AttrAt(25, 80), 0x07);
  EXPECT_TRUE(Exists("ADDRESS.$$L")) << "the quit menu, not ExitProgram, decides about backups";
}

}  // namespace
}  // namespace tessel::testing
