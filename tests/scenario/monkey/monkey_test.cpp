// The manager under a key monkey: thousands of made-up keys per seed on a
// directory of small card files, through the real start-up and main loop,
// restarting whenever the program ends. Before every key the table, the
// files on disk, the screen cursor and the kit's windows must be sound.
//
// Longer hunts: MONKEY_SEEDS=1-500 MONKEY_KEYS=20000 (and MONKEY_SHRINK=1
// to have a failing key list shrunk to a short one).
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <span>

#include "common/card.h"
#include "kit/kit.h"
#include "scenario/monkey/key_monkey.h"
#include "support/program_fixture.h"
#include "tessel/shell/card_loading.h"
#include "tessel/shell/change_directory.h"

namespace tessel::testing {
namespace {

namespace fs = std::filesystem;
namespace k = console::key;
using monkey::MonkeyConsole;

constexpr int kNoteSlot = 1617;

std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper((unsigned char)c));
  return text;
}

std::string NoteSlot(const std::string& firstLine) {
  std::string slot;
  for (int line = 1; line <= 21; ++line) {
    std::string text = line == 1 ? firstLine : "";
    text.resize(75, ' ');
    slot += text + "\r\n";
  }
  return slot;
}

// The directory the monkey plays in: root/work is where the program
// starts, root/work/sub holds a second ADDRESS.TSL; HOME is the root.
struct Playground {
  explicit Playground(const fs::path& root) : root(root) {
    fs::create_directories(root / "work" / "sub");
    Seed("work/ADDRESS.TSL", CardBytes({MakeCard({"Alder", "1 Oak Road"}, 10), MakeCard({"Birch", "", "x"}),
                                        MakeCard({"Cedar", "3 Elm Street", "", "", "", "memo"}, 11),
                                        MakeCard({"Damson"}), MakeCard({"12+30", "7x6"})}));
    Seed("work/ADDRESS.TSN", NoteSlot("Note of Alder") + NoteSlot("Note of Cedar"));
    Seed("work/OTHER.TSL", CardBytes({MakeCard({"Other one"}), MakeCard({"Other two"}), MakeCard({"Other three"})}));
    Seed("work/CAPTURE.TSL", CardBytes({MakeCard({"Captured"}), MakeCard({"Captured too"})}));
    Seed("work/TAIL.TSL", CardBytes({MakeCard({"Tail one"}), MakeCard({"Tail two"})}) + std::string(100, 'T'));
    Seed("work/TAIL.TSN", NoteSlot("Tail note") + std::string(40, 'n'));
    Seed("work/EMPTY.TSL", "");
    // One record short of the limit, and one too many to load.
    Seed("work/BIG.TSL", CardBytes(std::vector<CardRecord>(std::size_t(store::kStartMaxRecords - 3), MakeCard({"Big"}))));
    Seed("work/HUGE.TSL", CardBytes(std::vector<CardRecord>(std::size_t(store::kStartMaxRecords + 2), MakeCard({"Huge"}))));
    // Card files whose names the program cannot take as they are: long,
    // with a blank, an escape sequence, UTF-8 and bytes that are no UTF-8.
    for (const char* odd : {"a-very-long-file-name-indeed.tsl", "sp ace.tsl", "\x1b[31m.tsl", "caf\xc3\xa9.tsl",
                            "\xff\xfe.TSL"})
      Seed(std::string("work/") + odd, CardBytes({MakeCard({odd})}));
    // Names of card files that are no files: a directory and a named pipe.
    fs::create_directory(root / "work" / "DIR.TSL");
    ::mkfifo((root / "work" / "PIPE.TSL").c_str(), 0644);
    Seed("work/sub/ADDRESS.TSL", CardBytes({MakeCard({"Sub one"}), MakeCard({"Sub two"})}));
    fs::current_path(root / "work");
    ::setenv("HOME", root.c_str(), 1);
  }
  void Seed(const std::string& name, const std::string& bytes) {
    WriteFileBytes(root / name, bytes);
    seeded[fs::weakly_canonical(root / name)] = bytes;
  }
  bool Inside(const fs::path& path) const {
    const fs::path resolved = fs::weakly_canonical(path);
    auto [end, _] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return end == root.end();
  }

  fs::path root;
  std::map<fs::path, std::string> seeded;
};

// What a file looked like at the last check.
struct FileStamp {
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  bool operator==(const FileStamp& o) const {
    return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileStamp StampOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {};
  return {info.st_ino, info.st_size, info.st_mtim};
}

// The checks made before every key.
class Checker {
 public:
  Checker(Program& program, const Playground& ground) : program_(program), ground_(ground) {}

  std::string Check() {
    program_.files.quitResult = 0;
    std::string fault = CheckTable();
    if (fault.empty()) fault = CheckFiles();
    if (fault.empty()) fault = CheckOpenFile();
    if (fault.empty()) fault = CheckScreen();
    if (fault.empty()) fault = windows_.Check(program_.kit, program_.screen());
    if (fault.empty()) fault = CheckRecordView();
    if (fault.empty()) fault = CheckQuickSave();
    if (fault.empty()) fault = CheckMenuReturn();
    if (fault.empty()) fault = CheckEditorPaging();
    return fault;
  }

  // After the program ended through the quit menu or F10. (quitResult is
  // cleared before every key, so it tells whether this very end came from
  // a quit menu item that saves.)
  std::string CheckEnd(const ProgramEnd& end) {
    std::string fault = CheckFiles();
    if (fault.empty()) fault = CheckOpenFile();
    const int quitResult = program_.files.quitResult;
    // (A file too large to load, opened after the quit menu saved the old
    // one, stops the program with its farewell lines.)
    if (fault.empty() && (quitResult == 1 || quitResult == 3) && end.farewell.empty()) {
      const store::RecordTable& t = program_.table;
      const std::string onDisk = dosfile::FindFileNoCase("", t.cardFileName);
      const std::string table = CardFileBytes(std::span(t.records.data() + 1, std::size_t(t.recordCount)));
      if (onDisk.empty() || ReadFileBytes(onDisk) != table)
        fault = "the quit menu's item " + std::to_string(quitResult) + " ended the program, but " + t.cardFileName +
                " does not hold the table";
    }
    const std::string name = program_.table.cardFileName;
    if (fault.empty() && name.size() > 3) {
      for (const char* extension : {"$$L", "$$N"}) {
        const std::string backup = name.substr(0, name.size() - 3) + extension;
        const std::string onDisk = dosfile::FindFileNoCase("", backup);
        if (!onDisk.empty() && fs::is_regular_file(onDisk)) fault = "the backup " + backup + " is still there after the end";
      }
    }
    return fault;
  }

 private:
  std::string CheckTable() const {
    const store::RecordTable& t = program_.table;
    if (t.recordCount == 0) return "";  // an empty file, before the record view first shows
    if (t.currentRecord < 1 || t.currentRecord > t.recordCount)
      return "currentRecord " + std::to_string(t.currentRecord) + " outside 1-" + std::to_string(t.recordCount);
    if (t.recordCount > t.maxRecords + 1) return "recordCount " + std::to_string(t.recordCount) + " beyond the limit";
    if (t.recordCount > t.Capacity()) return "recordCount beyond the table's room";
    const editor::EditorState& e = program_.editor;
    if (e.currentLine < 1 || e.currentLine > 5) return "currentLine " + std::to_string(e.currentLine);
    if (e.helpWindowOpen != kit::WindowOpen(program_.kit, 2))
      return std::string("helpWindowOpen is ") + (e.helpWindowOpen ? "set" : "clear") + " but window 2 is " +
             (kit::WindowOpen(program_.kit, 2) ? "open" : "closed");
    return "";
  }

  std::string CheckFiles() const {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(ground_.root, error)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = Upper(entry.path().filename().string());
      if (name == "TEMPFILE.$$$" || name == "OLDNOTE.$$$") return entry.path().string() + " left behind";
      const std::string extension = Upper(entry.path().extension().string());
      const auto size = std::uintmax_t(entry.file_size());
      if (extension == ".TSL" && size % 256 != 0 && !Unchanged(entry.path()))
        return entry.path().string() + " is " + std::to_string(size) + " bytes, not whole records";
      if (extension == ".TSN" && size % kNoteSlot != 0 && !SeededTail(size % kNoteSlot))
        return entry.path().string() + " is " + std::to_string(size) + " bytes, not whole note slots";
    }
    return "";
  }

  // When the open card file changes on disk while it stays open, it was
  // saved: it must hold exactly records 1 … recordCount.
  std::string CheckOpenFile() {
    const store::RecordTable& t = program_.table;
    const std::string onDisk = dosfile::FindFileNoCase("", t.cardFileName);
    const fs::path path = fs::current_path() / (onDisk.empty() ? t.cardFileName : onDisk);
    const FileStamp stamp = StampOf(path);
    const bool sameFile = path == lastPath_;
    const bool changed = !(stamp == lastStamp_);
    lastPath_ = path;
    lastStamp_ = stamp;
    if (!sameFile || !changed || stamp.size < 0) return "";
    if (Upper(t.cardFileName) == "CAPTURE.TSL" || !program_.store.unreadableFile.empty()) return "";
    const std::string bytes = ReadFileBytes(path);
    const std::string table = CardFileBytes(std::span(t.records.data() + 1, std::size_t(t.recordCount)));
    // Loading the open name again where the file had gone (deleted from the
    // file menu) creates it empty; the view then holds one blank record.
    if (bytes.empty() && t.recordCount == 1 && t.records[1] == BlankRecord()) return "";
    if (bytes != table)
      return path.string() + " changed on disk to " + std::to_string(bytes.size()) +
             " bytes that are not the table's " + std::to_string(t.recordCount) + " records";
    return "";
  }

  std::string CheckScreen() const {
    const console::Screen& s = program_.screen();
    if (s.cursorVisible() && !console::Screen::Inside(s.cursorRow(), s.cursorColumn()))
      return "visible cursor at (" + std::to_string(s.cursorRow()) + ", " + std::to_string(s.cursorColumn()) + ")";
    return "";
  }

  // While the main menu or the record editor waits for a key with no
  // window open, the cards show the table: the current card editRecord
  // (but for the line being edited), the neighbours their records, and the
  // panel the record number, the count, the file name and the note mark.
  std::string CheckRecordView() const {
    const console::HeadlessConsole& con = static_cast<const console::HeadlessConsole&>(program_.console);
    const console::Screen& screen = program_.screen();
    for (int n = 1; n <= kit::kMaxWindows; ++n)
      if (kit::WindowOpen(program_.kit, n)) return "";
    const bool inMenu = MainMenuShown(con);
    const bool inEditor = !program_.editor.noteMode && con.Text(14, 74, 4) == "MENU" && screen.cursorVisible() &&
                          screen.cursorRow() >= 8 && screen.cursorRow() <= 12 && screen.cursorColumn() >= 28 &&
                          screen.cursorColumn() <= 62;
    if (!inMenu && !inEditor) return "";
    const store::RecordTable& t = program_.table;
    if (t.recordCount < 1) return "";
    // Alt+O in the editor writes each pasted text with its own length, so a
    // row keeps what stood beyond a 20-character memo text until the next
    // redraw: there only the first 20 columns are compared.
    auto shows = [&](int row, const CardRecord& record, int line) {
      std::string_view text = record.Line(line);
      if (inEditor && row >= 8 && row <= 12) text = text.substr(0, kMemoWidth);
      for (std::size_t i = 0; i < text.size(); ++i)
        if (screen.At(row, 28 + int(i)).ch != (unsigned char)text[i]) return false;
      return true;
    };
    const std::string where = inMenu ? "in the main menu" : "in the record editor";
    for (int line = 1; line <= 5; ++line) {
      if (inEditor && line == program_.editor.currentLine) continue;
      if (!shows(7 + line, t.editRecord, line))
        return where + ", row " + std::to_string(7 + line) + " does not show line " + std::to_string(line) +
               " of record " + std::to_string(t.currentRecord);
    }
    // The memo window beside the card (the main menu at the upper left
    // covers it).
    const bool memoUncovered = inEditor || program_.shell.menuAtBottom;
    if (program_.editor.memoVisible && memoUncovered)
      for (int memo = 1; memo <= 4; ++memo) {
        const std::string_view text = t.editRecord.Line(5 + memo);
        for (std::size_t i = 0; i < text.size(); ++i)
          if (screen.At(8 + memo, 3 + int(i)).ch != (unsigned char)text[i])
            return where + ", the memo window does not show memo " + std::to_string(memo) + " of record " +
                   std::to_string(t.currentRecord);
      }
    if (inMenu && !(t.editRecord == t.records[std::size_t(t.currentRecord)]))
      return where + ", editRecord differs from record " + std::to_string(t.currentRecord);
    if (t.currentRecord + 1 <= t.recordCount)
      for (int line = 1; line <= 5; ++line)
        if (!shows(15 + line, t.records[std::size_t(t.currentRecord + 1)], line))
          return where + ", the next card does not show record " + std::to_string(t.currentRecord + 1);
    if (t.currentRecord > 1)
      for (int line = 2; line <= 5; ++line)
        if (!shows(line - 1, t.records[std::size_t(t.currentRecord - 1)], line))
          return where + ", the previous card does not show record " + std::to_string(t.currentRecord - 1);
    auto number = [](int value) {
      std::string text = (value < 0 ? "" : " ") + std::to_string(value);
      return std::string(5 - std::min<std::size_t>(5, text.size()), ' ') + text;
    };
    if (con.Text(8, 67, 5) != number(t.currentRecord) || con.Text(8, 72, 5) != number(t.recordCount))
      return where + ", the panel shows [" + con.Text(8, 67, 10) + "] for record " + std::to_string(t.currentRecord) +
             " of " + std::to_string(t.recordCount);
    std::string directory = shell::DisplayDirectory().substr(0, 12);
    directory.resize(12, ' ');
    std::string shownDirectory;
    for (int column = 68; column < 80; ++column) shownDirectory += char(screen.At(10, column).ch);
    if (shownDirectory != directory)
      return where + ", the panel shows the directory [" + con.Text(10, 68, 12) + "], not " + directory;
    if (con.Text(12, 68, int(t.cardFileName.size())) != t.cardFileName)
      return where + ", the panel shows the file [" + con.Text(12, 68, 12) + "], not " + t.cardFileName;
    const bool marked = screen.At(15, 79).ch == 0xA5;
    if (marked != (t.records[std::size_t(t.currentRecord)].noteNumber > 9))
      return where + ", the note mark does not match record " + std::to_string(t.currentRecord);
    return "";
  }

  // F7 in the main menu either saved (the slot says so and the file holds
  // the table) or failed with the error tone.
  std::string CheckQuickSave() {
    const auto& con = static_cast<const console::HeadlessConsole&>(program_.console);
    const bool inMenu = MainMenuShown(con);
    // Once per key: the check after the last key may run twice.
    if (con.keysRead.size() == keysBefore_) return "";
    const bool pressed = menuBefore_ && !con.keysRead.empty() && con.keysRead.back().code == k::F7;
    const bool beeped = con.BeepCount() > beepsBefore_;
    menuBefore_ = inMenu;
    beepsBefore_ = con.BeepCount();
    keysBefore_ = con.keysRead.size();
    if (!pressed || !inMenu) return "";
    const store::RecordTable& t = program_.table;
    const std::string onDisk = dosfile::FindFileNoCase("", t.cardFileName);
    const bool holdsTable =
        !onDisk.empty() && fs::is_regular_file(onDisk) &&
        ReadFileBytes(onDisk) == CardFileBytes(std::span(t.records.data() + 1, std::size_t(t.recordCount)));
    const bool claimed = con.Text(23, 3, 19) == "F7/File Quick Saved";
    if (claimed && !holdsTable) return "F7 says the file was saved, but " + t.cardFileName + " does not hold the table";
    if (!claimed && !beeped) return "F7 neither saved nor sounded the error tone";
    return "";
  }

  // When the main menu comes back (shown now, not at the key before), every
  // window of the operation before it is gone.
  std::string CheckMenuReturn() {
    const auto& con = static_cast<const console::HeadlessConsole&>(program_.console);
    if (con.keysRead.size() == menuKeys_) return "";
    menuKeys_ = con.keysRead.size();
    const bool shown = MainMenuShown(con);
    const bool back = shown && !menuShown_;
    menuShown_ = shown;
    if (!back) return "";
    for (int n = 1; n <= kit::kMaxWindows; ++n)
      if (kit::WindowOpen(program_.kit, n))
        return "the main menu is back with window " + std::to_string(n) + " still open";
    return "";
  }

  // Between two waits on a record line of the editor, the paging keys move
  // as the editor's key table says: PgUp back by one (the error tone on
  // record 1), PgDn on by one (a blank record past the last, "Max Records
  // Reached" at the limit), Ctrl+Home to the first, Ctrl+End to the last.
  std::string CheckEditorPaging() {
    const auto& con = static_cast<const console::HeadlessConsole&>(program_.console);
    if (con.keysRead.size() == pagingKeys_) return "";
    pagingKeys_ = con.keysRead.size();
    const store::RecordTable& t = program_.table;
    const bool inEditor = OnRecordLine(con);
    const bool wasInEditor = editorBefore_;
    const int from = recordBefore_, countBefore = countBefore_, beeps = con.BeepCount() - pagingBeeps_;
    editorBefore_ = inEditor;
    recordBefore_ = t.currentRecord;
    countBefore_ = t.recordCount;
    pagingBeeps_ = con.BeepCount();
    if (!wasInEditor || !inEditor || con.keysRead.empty()) return "";
    int expected = 0, expectedBeeps = 0;
    switch (con.keysRead.back().code) {
      case k::PgUp: from > 1 ? (void)(expected = from - 1) : (void)(expected = 1, expectedBeeps = 1); break;
      case k::PgDn:
        if (from == t.maxRecords) expected = from, expectedBeeps = 1;
        else expected = from + 1;
        break;
      case k::CtrlHome: expected = 1; break;
      case k::CtrlEnd: expected = countBefore; break;
      default: return "";
    }
    const int expectedCount = std::max(countBefore, expected);
    if (t.currentRecord != expected || t.recordCount != expectedCount || beeps != expectedBeeps)
      return "key " + monkey::KeyName(con.keysRead.back().code) + " on record " + std::to_string(from) + " of " +
             std::to_string(countBefore) + " went to record " + std::to_string(t.currentRecord) + " of " +
             std::to_string(t.recordCount) + " with " + std::to_string(beeps) + " beeps";
    return "";
  }

  bool OnRecordLine(const console::HeadlessConsole& con) const {
    const console::Screen& screen = program_.screen();
    for (int n = 1; n <= kit::kMaxWindows; ++n)
      if (kit::WindowOpen(program_.kit, n)) return false;
    return !program_.editor.noteMode && con.Text(14, 74, 4) == "MENU" && screen.cursorVisible() &&
           screen.cursorRow() >= 8 && screen.cursorRow() <= 12 && screen.cursorColumn() >= 28 &&
           screen.cursorColumn() <= 62;
  }

  static bool MainMenuShown(const console::HeadlessConsole& con) {
    return con.Text(2, 1, 30).find("Main Menu") != std::string::npos ||
           con.Text(16, 55, 26).find("Main Menu") != std::string::npos;
  }

  bool Unchanged(const fs::path& path) const {
    const auto seeded = ground_.seeded.find(fs::weakly_canonical(path));
    return seeded != ground_.seeded.end() && ReadFileBytes(path) == seeded->second;
  }
  // A short tail that a seeded note file had (it moves with the notes when
  // they go to a new name).
  bool SeededTail(std::uintmax_t tail) const {
    for (const auto& [path, bytes] : ground_.seeded)
      if (Upper(path.extension().string()) == ".TSN" && bytes.size() % kNoteSlot == tail) return true;
    return false;
  }

  Program& program_;
  const Playground& ground_;
  fs::path lastPath_;
  FileStamp lastStamp_;
  monkey::WindowWatch windows_;
  bool menuBefore_ = false;
  int beepsBefore_ = 0;
  std::size_t keysBefore_ = 0;
  bool menuShown_ = false;
  std::size_t menuKeys_ = 0;
  bool editorBefore_ = false;
  int recordBefore_ = 1, countBefore_ = 0, pagingBeeps_ = 0;
  std::size_t pagingKeys_ = 0;
};

const std::vector<std::string> kSums = {"12+30", "7x6", "1/0", "-5*3", ")1(", "())(", "(()", "()", "2^0.5", "(-8)^0.5", "9^999", "0^-1",
                "99999999999999^2", "999999999999999999999", "0.00001*1", "(1/3)*3", "7\\2", "4\\0.4", ".5.5",
                "--5", "((((((1))))))", "1'note", "5=3", "-", "+", "2^-1", "1/3000", "-0.00004", "(1/7)*(1/7)",
                "922337203685477+1", "-922337203685477", "1e5", "2*(3+(4-1)/2)^2"};

// The keys of the manager, weighted so that the monkey spends its time in
// the menus and the editor, with a little of everything else.
monkey::KeyTable ManagerKeys() {
  monkey::KeyTable t;
  t.AddRange(30, 32, 126);
  t.AddOneOf(3, {'Y', 'N', 'y', 'n'});
  t.AddOneOf(3, {0x82 /* é */, 0xC4, 0xCD, 0xDA, 0xDB, 0xB0, 0xA5, 0xF9, 0xFF});
  t.AddRange(1, 128, 255);
  t.AddRange(1, 1, 31);
  t.AddOneOf(25, {k::Enter, k::Esc, k::Tab, k::ShiftTab, k::Up, k::Down, k::Left, k::Right, k::Home, k::End,
                  k::PgUp, k::PgDn, k::Ins, k::Del, k::Backspace});
  t.AddOneOf(12, {k::CtrlY, k::CtrlHome, k::CtrlEnd, k::AltEquals, k::AltIns, k::AltDel, k::AltU, k::AltO,
                  k::AltA, k::AltD, k::AltF, k::AltK, k::AltL, k::AltC, k::AltV, k::AltB, k::AltN, k::AltM,
                  k::AltComma, k::F11, k::F12, k::AltF12});
  t.AddOneOf(9, {k::F1, k::F2, k::F3, k::F4, k::F5, k::F6, k::F7, k::F8, k::F9});
  t.AddOneOf(1, {k::F10});
  t.AddRange(3, k::AltF10, k::AltF2);
  t.Add(3, [](std::mt19937& rng, std::vector<int>& out) {
    out.push_back(-console::AltLetterScan(char(std::uniform_int_distribution<int>('A', 'Z')(rng))));
  });
  t.AddRange(1, -170, -1);
  constexpr int act = MonkeyConsole::kActionBase;
  t.AddOneOf(1, {act + 0});
  t.AddOneOf(1, {act + 1, act + 2, act + 3, act + 4, act + 5, act + 10, act + 11, act + 12, act + 13});
  // Clicks (the console has a mouse for odd seeds): anywhere, and where
  // the menus, lists and prompts stand.
  t.AddClick(1, 1, 25, 1, 80);
  t.AddClick(2, 2, 12, 2, 22);
  t.AddClick(1, 1, 10, 40, 80);
  t.AddClick(1, 15, 22, 10, 70);
  t.AddBurst(2, {k::PgDn, k::Down, k::Enter, k::Del, k::Right, 'w'}, 40);
  t.AddText(2, {"Alder", "OTHER", "capture", "2", "9", "13", "0", "sub", "-1", "1201", "99999", "1.5", "dir", "pipe"});
  // Whole answers for the prompts that take a number or a name.
  t.AddText(2, {"2\r", "3\r", "13\r", "1198\r", "9999\r", "0\r", "-1\r", "1.5\r", "2.5\r", "7\r", "6\r",
                "OTHER\r", "capture\r", "dir\r", "pipe\r", "newname\r"});
  // Lines for the calculator (Alt+=), odd ones above all: typed as they
  // come, and as a whole line (Ctrl+Y, the line, Alt+=, maybe Alt+A).
  t.AddText(1, kSums);
  t.Add(3, [](std::mt19937& rng, std::vector<int>& out) {
    const std::string& sum = kSums[std::uniform_int_distribution<std::size_t>(0, kSums.size() - 1)(rng)];
    out.push_back(k::CtrlY);
    for (unsigned char c : sum) out.push_back(c);
    out.push_back(k::AltEquals);
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 1) out.push_back(k::AltA);
  });
  // A walk down a menu and a pick: reaches the lower items of every menu.
  t.Add(6, [](std::mt19937& rng, std::vector<int>& out) {
    const int steps = std::uniform_int_distribution<int>(0, 9)(rng);
    out.insert(out.end(), std::size_t(steps), k::Down);
    out.push_back(k::Enter);
  });
  return t;
}

// The directory prompt gets a whole answer that keeps the program inside
// the playground: the field emptied, then a directory name, or Esc.
bool AnswerDirectoryPrompt(Program& program, const Playground& ground, std::mt19937& rng, std::vector<int>& out) {
  const kit::Window& w = program.kit.windows[4];
  if (!w.open || w.title.find("Directory") == std::string::npos) return false;
  static const std::vector<std::string> answers = {"sub", "..", "nodir", "Q:sub", "q:", "sub\\deep", "~",
                                                   "~\\work", "..\\work", "", "ESC"};
  const std::string& answer = answers[std::uniform_int_distribution<std::size_t>(0, answers.size() - 1)(rng)];
  if (answer == "ESC") {
    out.push_back(k::Esc);
    return true;
  }
  const shell::DirectoryTarget target = shell::MapDirectoryText(answer, ground.root.string());
  if (!target.path.empty() && !ground.Inside(fs::current_path() / target.path)) {
    out.push_back(k::Esc);
    return true;
  }
  const std::size_t width = shell::DisplayDirectory().size() + 20;
  out.insert(out.end(), width, k::Del);
  for (unsigned char c : answer) out.push_back(c);
  out.push_back(k::Enter);
  return true;
}

// Trouble on the disk between two keys, as action codes of the key list:
// 0 lifts the file size limit, 1-5 set one (a full disk, as writes past it
// fail), 10/11 put a directory in the way of the save's temp file and take
// it away, 12/13 the same for the open file's card backup.
void DiskTrouble(int action, const Program& program) {
  static constexpr rlim_t kLimits[] = {0, 768, 4096, 65536, 300000};
  std::error_code error;
  const std::string name = program.table.cardFileName;
  const std::string backup = name.size() > 3 ? name.substr(0, name.size() - 3) + "$$L" : "";
  switch (action) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      const rlim_t limit = action == 0 ? RLIM_INFINITY : kLimits[action - 1];
      const rlimit bounds{limit, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &bounds);
      break;
    }
    case 10: fs::create_directory("tempfile.$$$", error); break;
    case 11:
      if (fs::is_directory("tempfile.$$$")) fs::remove("tempfile.$$$", error);
      break;
    case 12:
      if (!backup.empty() && dosfile::FindFileNoCase("", backup).empty()) fs::create_directory(backup, error);
      break;
    case 13:
      if (!backup.empty() && fs::is_directory(backup)) fs::remove(backup, error);
      break;
    default: break;
  }
}

// Half of the time a prompt gets a whole answer of its kind (a record
// number, a line number, a name, a search text); the other half it gets
// keys from the table like everything else.
bool AnswerPrompt(const Program& program, std::mt19937& rng, std::vector<int>& out) {
  if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) return false;
  struct Prompt {
    const char* text;
    std::vector<std::string> answers;
  };
  static const std::vector<Prompt> prompts = {
      {"Find Which Record Number", {"1", "2", "3", "5", "6", "1198", "1199", "1200", "0", "-2", "2.5", "3.5", "1e3", ""}},
      {"Which line should we sort on", {"1", "2", "5", "6", "9", "0", "10", "x", ""}},
      {"Enter text to search for", {"alder", "CEDAR", "memo", "big", "e", "zzz", "", "  ", "Other t"}},
      {"Name to apply to Capture", {"saved", "OTHER", "capture", "address", "newcap", "dir", ""}},
      {"Name of new", {"fresh", "other", "tail", "capture", "dir", "pipe", "huge", "big", "a b", ""}},
      {"Name to save current file as", {"copy", "other", "capture", "tail", "address", "dir", "pipe", ""}}};
  const console::Screen& screen = program.console.screen();
  for (int n = 1; n <= kit::kMaxWindows; ++n) {
    const kit::Window& w = program.kit.windows[std::size_t(n)];
    if (!w.open) continue;
    std::string inside;
    for (int row = w.top; row <= w.bottom; ++row)
      for (int column = w.left; column <= w.right; ++column) inside += char(screen.At(row, column).ch);
    for (const Prompt& prompt : prompts) {
      if (inside.find(prompt.text) == std::string::npos) continue;
      const std::string& answer =
          prompt.answers[std::uniform_int_distribution<std::size_t>(0, prompt.answers.size() - 1)(rng)];
      out.insert(out.end(), 25, k::Del);
      out.insert(out.end(), 25, k::Backspace);
      for (unsigned char c : answer) out.push_back(c);
      out.push_back(k::Enter);
      return true;
    }
  }
  return false;
}

const std::vector<std::string> kCommandLines = {"",   "OTHER",  "tail",    "",     "30",  "big",
                                                "sub", "NEWONE", "capture", "huge", "dir", "pipe"};

// One attempt: the program started again and again on the playground until
// the keys run out. 0 when every check held.
int PlayManager(MonkeyConsole& console, const fs::path& root, std::string& report) {
  Playground ground(root);
  console.mouse = console.seed % 2 == 1;
  console.colour = console.seed % 3 != 2;
  // A write past the file size limit fails with EFBIG instead of ending the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  int idleRuns = 0;
  for (std::size_t run = 0;; ++run) {
    Program program(console);
    program.shell.exitPauseMilliseconds = 0;
    Checker checker(program, ground);
    console.check = [&] { return checker.Check(); };
    console.act = [&](int action) { DiskTrouble(action, program); };
    console.situation = [&](std::mt19937& rng, std::vector<int>& out) {
      return AnswerDirectoryPrompt(program, ground, rng, out) || AnswerPrompt(program, rng, out);
    };
    const std::size_t keysBefore = console.keysRead.size();
    try {
      shell::StartUp(program, kCommandLines[(run + console.seed) % kCommandLines.size()]);
      shell::MainLoop(program);
    } catch (const console::ScriptEnded&) {
      report = console.failure.empty() ? checker.Check() : console.failure;
      return report.empty() ? 0 : 1;
    } catch (const ProgramEnd& end) {
      report = checker.CheckEnd(end);
      if (!report.empty()) return 1;
    } catch (const monkey::MonkeyStop& stop) {
      report = stop.reason;
      return 1;
    } catch (const std::exception& error) {
      report = std::string("an exception left the program: ") + error.what();
      return 1;
    }
    if (!ground.Inside(fs::current_path())) {
      report = "the program left the playground for " + fs::current_path().string();
      return 1;
    }
    idleRuns = console.keysRead.size() == keysBefore ? idleRuns + 1 : 0;
    if (idleRuns > 3) {
      report = "the program ends without asking for a key";
      return 1;
    }
  }
}

class ManagerMonkey : public ::testing::Test {
 protected:
  monkey::ChildEnd Attempt(const std::function<std::unique_ptr<MonkeyConsole>()>& makeConsole,
                           std::vector<int>* codes = nullptr) {
    ScratchDir scratch;
    const fs::path root = fs::weakly_canonical(scratch.path());
    const fs::path logFile = root.parent_path() / (root.filename().string() + ".keys");
    monkey::ChildEnd end = monkey::RunInChild(
        [&](std::string& report) {
          std::unique_ptr<MonkeyConsole> console = makeConsole();
          const int status = PlayManager(*console, root, report);
          const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
          ::setrlimit(RLIMIT_FSIZE, &unlimited);
          if (status != 0 && std::getenv("MONKEY_SCREEN") != nullptr)
            for (int row = 1; row <= 25; ++row) report += "\n|" + console->RowText(row) + "|";
          if (status != 0) WriteKeys(logFile, console->Codes());
          return status;
        },
        60);
    if (codes != nullptr && fs::exists(logFile)) *codes = ReadKeys(logFile);
    fs::remove(logFile);
    return end;
  }

  static void WriteKeys(const fs::path& path, const std::vector<int>& codes) {
    std::string text;
    for (int code : codes) text += std::to_string(code) + "\n";
    WriteFileBytes(path, text);
  }
  static std::vector<int> ReadKeys(const fs::path& path) {
    std::vector<int> codes;
    std::istringstream in(ReadFileBytes(path));
    for (int code; in >> code;) codes.push_back(code);
    return codes;
  }

  monkey::KeyTable table = ManagerKeys();
};

TEST_F(ManagerMonkey, EverySeedKeepsTheTableTheFilesAndTheScreenSound) {
  if (const char* replay = std::getenv("MONKEY_REPLAY")) {
    const std::vector<int> codes = monkey::ParseCodes(replay);
    const uint32_t seed = monkey::PlanFromEnvironment({0}, 0).seeds.front();
    const monkey::ChildEnd end = Attempt([&] { return std::make_unique<MonkeyConsole>(codes, seed); });
    EXPECT_TRUE(end.ok) << end.description;
    return;
  }
  // Seeds with and without a mouse (odd), one monochrome (2, 5), starting
  // on different files (seed mod 12 picks the command line), one of them
  // too large to load (9).
  const monkey::MonkeyPlan plan = monkey::PlanFromEnvironment({1, 2, 5, 9}, 2500);
  for (uint32_t seed : plan.seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<int> codes;
    const monkey::ChildEnd end =
        Attempt([&] { return std::make_unique<MonkeyConsole>(seed, plan.keys, &table); }, &codes);
    if (end.ok) continue;
    std::string keys = "(" + std::to_string(codes.size()) + " keys)";
    if (monkey::ShrinkWanted() && !codes.empty()) {
      codes = monkey::ShrinkKeys(codes, [&](const std::vector<int>& tried) {
        const monkey::ChildEnd again = Attempt([&] { return std::make_unique<MonkeyConsole>(tried, seed); });
        return !again.ok && monkey::FaultKind(again.description) == monkey::FaultKind(end.description);
      });
      keys = monkey::KeyList(codes) + " -> " + Attempt([&] { return std::make_unique<MonkeyConsole>(codes, seed); }).description;
    }
    ADD_FAILURE() << end.description << "\nkeys: " << keys;
  }
}

}  // namespace
}  // namespace tessel::testing
