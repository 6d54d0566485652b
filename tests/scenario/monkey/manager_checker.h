// What the manager's monkey checks before every key and after every end.
#pragma once
#include <array>
#include <span>
#include <string>

#include "common/card.h"
#include "kit/kit.h"
#include "scenario/monkey/key_monkey.h"
#include "scenario/monkey/playground.h"
#include "tessel/shell/card_loading.h"
#include "tessel/store/note_removal_journal.h"

namespace tessel::testing::monkey {

namespace k = console::key;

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
    if (fault.empty()) fault = CheckNoteNumbers();
    if (fault.empty()) fault = CheckNoteWindow();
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
      if (name.size() > 8 && name.substr(name.size() - 8) == ".TSN.$$$") return entry.path().string() + " left behind";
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
  // saved: it must hold exactly records 1 … recordCount. Or a record with
  // a note was deleted: the file on disk then got the note links that the
  // shortened note file needs, and nothing else changed.
  std::string CheckOpenFile() {
    const store::RecordTable& t = program_.table;
    const std::string onDisk = dosfile::FindFileNoCase("", t.cardFileName);
    const fs::path path = fs::current_path() / (onDisk.empty() ? t.cardFileName : onDisk);
    const FileStamp stamp = StampOf(path);
    const bool sameFile = path == lastPath_;
    const bool changed = !(stamp == lastStamp_);
    lastPath_ = path;
    lastStamp_ = stamp;
    if (sameFile && !changed) return "";
    std::string before = std::move(lastBytes_);
    std::error_code error;
    lastBytes_ = stamp.size >= 0 && fs::is_regular_file(path, error) ? ReadFileBytes(path) : "";
    if (!sameFile || stamp.size < 0) return "";
    if (Upper(t.cardFileName) == "CAPTURE.TSL" || !program_.store.unreadableFile.empty()) return "";
    const std::string& bytes = lastBytes_;
    const std::string table = CardFileBytes(std::span(t.records.data() + 1, std::size_t(t.recordCount)));
    // Loading the open name again where the file had gone (deleted from the
    // file menu) creates it empty; the view then holds one blank record.
    if (bytes.empty() && t.recordCount == 1 && t.records[1] == BlankRecord()) return "";
    if (bytes != table && !NoteLinksRewritten(before, bytes))
      return path.string() + " changed on disk to " + std::to_string(bytes.size()) +
             " bytes that are not the table's " + std::to_string(t.recordCount) + " records";
    return "";
  }

  static bool NoteLinksRewritten(const std::string& before, const std::string& after) {
    if (before.size() != after.size() || before == after) return false;
    for (int number = kFirstNoteNumber; number <= 255; ++number)
      for (const bool moved : {true, false})
        if (store::CardBytesWithoutNote(before, uint8_t(number), moved) == after) return true;
    return false;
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
    if (const int pressed = con.keysRead.back().code; pressed == k::AltU || pressed == k::AltO) {
      // Alt+U puts back lines 1-5 as the record was loaded, Alt+O the five
      // buffered texts; editing starts again on line 1.
      for (int line = 1; line <= 5; ++line) {
        CardRecord expected = t.editRecord;
        if (pressed == k::AltU)
          expected.SetLine(line, t.undoRecord.Line(line));
        else
          expected.SetLine(line, program_.editor.recordClipboard[std::size_t(line - 1)]);
        if (t.editRecord.Line(line) != expected.Line(line))
          return KeyName(pressed) + " left line " + std::to_string(line) + " of record " +
                 std::to_string(t.currentRecord) + " as [" + std::string(t.editRecord.Line(line)) + "]";
      }
      if (program_.editor.currentLine != 1) return KeyName(pressed) + " did not go back to line 1";
      return "";
    }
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
      return "key " + KeyName(con.keysRead.back().code) + " on record " + std::to_string(from) + " of " +
             std::to_string(countBefore) + " went to record " + std::to_string(t.currentRecord) + " of " +
             std::to_string(t.recordCount) + " with " + std::to_string(beeps) + " beeps";
    return "";
  }

  // Two cards never share a note: every note number of the table is held
  // by one record at most.
  std::string CheckNoteNumbers() const {
    const store::RecordTable& t = program_.table;
    std::array<int, 256> holder{};
    for (int n = 1; n <= t.recordCount && n <= t.Capacity(); ++n) {
      const int number = t.records[std::size_t(n)].noteNumber;
      if (number <= kNoNoteNumber) continue;
      if (holder[std::size_t(number)] != 0)
        return "records " + std::to_string(holder[std::size_t(number)]) + " and " + std::to_string(n) +
               " share note number " + std::to_string(number);
      holder[std::size_t(number)] = n;
    }
    return "";
  }

  // While the note editor waits for a key in its window, every note line
  // but the one being edited shows as the note holds it (line 21 from
  // column 22: a message may stand in the slot over it), the status row
  // names the note, and the line number is the cursor's line.
  std::string CheckNoteWindow() const {
    const auto& con = static_cast<const console::HeadlessConsole&>(program_.console);
    const console::Screen& screen = program_.screen();
    if (!program_.editor.noteMode || !kit::WindowOpen(program_.kit, 6)) return "";
    for (int n = 1; n <= kit::kMaxWindows; ++n)
      if (n != 6 && kit::WindowOpen(program_.kit, n)) return "";
    const int row = screen.cursorRow();
    if (!screen.cursorVisible() || row < 3 || row > 23 || screen.cursorColumn() < 3 || screen.cursorColumn() > 78)
      return "";
    if (con.Text(25, 2, 7) != "Note_# ") return "the note window is open without its status row";
    const std::string number = con.Text(25, 76, 2);
    const int shown = std::atoi(number.c_str());
    if (shown != row - 2 && shown != row - 3)
      return "the note status shows line [" + number + "] with the cursor on row " + std::to_string(row);
    for (int line = 1; line <= 21; ++line) {
      if (line + 2 == row) continue;
      std::string text = program_.notes.noteLines[std::size_t(line)].substr(0, 75);
      text.resize(75, ' ');
      for (int i = line == 21 ? 19 : 0; i < 75; ++i)
        if (screen.At(line + 2, 3 + i).ch != (unsigned char)text[std::size_t(i)])
          return "note line " + std::to_string(line) + " shows [" + con.Text(line + 2, 3, 75) + "], not [" + text +
                 "]";
    }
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
  std::string lastBytes_;
  WindowWatch windows_;
  bool menuBefore_ = false;
  int beepsBefore_ = 0;
  std::size_t keysBefore_ = 0;
  bool menuShown_ = false;
  std::size_t menuKeys_ = 0;
  bool editorBefore_ = false;
  int recordBefore_ = 1, countBefore_ = 0, pagingBeeps_ = 0;
  std::size_t pagingKeys_ = 0;
};

}  // namespace tessel::testing::monkey
