/*
 * Lists the files that match a pattern in a window and hands the picked name back, or deletes that
 * file after a confirmation. FilePicker sorts the names with one empty entry at the end, runs the
 * list until a pick or a way out, and in delete mode passes the pick to DeletePicked. An empty
 * string means "nothing picked" all the way through, so callers need no separate status.
 */
#include "tessel/editor/file_picker.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <utility>

#include "common/card.h"
#include "common/text_fold.h"
#include "kit/kit.h"
#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/store/card_lock.h"
#include "tessel/window_numbers.h"

namespace tessel::editor {
namespace {

constexpr console::Attribute kPickerColour = 0x1F;
constexpr console::Attribute kPickerTextColour = 0x17;
constexpr int kPickListOption = 0x17;
constexpr int kConfirmOptions = 0x0569;

// Picks one of `entries` (the first `count` listed); empty on Esc.
std::string PickFromList(Program& program, int count, const std::vector<std::string>& entries) {
  // scroll, item and status live outside the loop because the list hands control back while it is
  // still going on, and the next call resumes from them.
  int scroll = 0, item = 1, status = kit::liststatus::GoingOn;
  while (status == kit::liststatus::GoingOn)
    kit::PickList(program.kit, windows::kFilePicker, scroll, kPickListOption, count, entries, item, status);
  // item counts from 1, so item 1 is entries[0]; the range test keeps the index inside the listed
  // part.
  if (status != kit::liststatus::Picked || item < 1 || item > count) return "";
  return entries[std::size_t(item - 1)];
}

void DeletePicked(Program& program, const std::string& picked, dosfile::FileOps& ops) {
  if (picked.empty()) return;
  // The comparison ignores case because DeleteCardFile also finds its file that way; another
  // spelling of the open file's name must be refused too.
  if (dosfile::SameNameNoCase(picked, program.table.cardFileName)) {
    editor::Beep(program);
    editor::ShowMessage(program, "Can't, File Is Open");
    return;
  }
  // Another tessel has it loaded: its next save would bring it back.
  if (store::CardFileInUse(program.store, picked)) {
    editor::ReportProblem(program, store::kInUseMessage);
    return;
  }
  if (ConfirmDelete(program)) editor::ReportFileStatus(program, DeleteCardFile(picked, ops));
}

// The listing names files in upper case, so the list is in the byte order
// of the upper-case names; names that differ only in case keep a fixed
// order between them.
bool ListsAfter(const std::string& a, const std::string& b) {
  const std::string upperA = UpperCaseName(a), upperB = UpperCaseName(b);
  // For "a.fnt" and "A.fnt" the upper-case forms are equal, so the bytes decide and "A.fnt" comes
  // first. Equal names must give false, or the sort would swap them forever.
  return upperA != upperB ? upperA > upperB : a > b;
}

}  // namespace

std::string UpperCaseName(std::string name) {
  FoldInPlace(name);
  return name;
}

std::vector<std::string> PickerEntries(std::vector<std::string> names) {
  // Passes repeat until one makes no swap. Starting at 1 keeps an empty or one-name list out of
  // the inner loop.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::size_t i = 1; i < names.size(); ++i) {
      if (ListsAfter(names[i - 1], names[i])) {
        std::swap(names[i - 1], names[i]);
        swapped = true;
      }
    }
  }
  names.emplace_back();
  return names;
}

const char* PickerTitle(PickerMode mode) {
  switch (mode) {
    case PickerMode::Font: return "PICK FONT";
    case PickerMode::Delete: return "DELETE";
    case PickerMode::Load: break;
  }
  return "LOAD";
}

std::string FilePicker(Program& program, const std::string& pattern, PickerMode mode, dosfile::FileOps& ops) {
  std::vector<std::string> names = dosfile::ListMatching(pattern);
  if (names.empty()) {
    editor::Beep(program);
    editor::ShowMessage(program, "No *.FNT Files Seen");
    return "";
  }
  // The count is taken before the names are moved away, and leaves out the empty entry.
  const int count = int(names.size());
  const std::vector<std::string> entries = PickerEntries(std::move(names));

  kit::MouseRangeX(program.kit, 32, 144);
  kit::MouseRangeY(program.kit, 40, 160);
  int window = windows::kFilePicker;
  kit::MakeWindow(program.kit, 4, 5, 19, 22, 1, kPickerColour, PickerTitle(mode), window);
  std::string result;
  if (window > 0) {
    kit::SetWindowAttribute(program.kit, window, kPickerTextColour);
    // With one file the empty entry is listed too, so that the user can
    // still pick nothing.
    const std::string picked = PickFromList(program, count == 1 ? 2 : count, entries);
    // The result stays empty in delete mode, so a caller never gets the name of a deleted file.
    if (mode == PickerMode::Delete)
      DeletePicked(program, picked, ops);
    else
      result = picked;
  }
  kit::HideMouse(program.kit);
  kit::RemoveWindow(program.kit, windows::kFilePicker);
  return result;
}

dosfile::FileStatus DeleteCardFile(const std::string& name, dosfile::FileOps& ops) {
  const std::string onDisk = dosfile::FindFileNoCase("", name);
  if (onDisk.empty()) return dosfile::FileStatus::Failed("Delete", name, "delete", ENOENT);
  if (ops.Unlink(onDisk) != 0) return dosfile::FileStatus::Failed("Delete", onDisk, "delete", errno);
  // Both companion names come from the spelling on disk, and the backup is tried even when
  // removing the notes failed; Merge joins the two outcomes.
  dosfile::FileStatus status = dosfile::RemoveIfExists(CompanionName(onDisk, Companion::Notes), "Delete", ops);
  status.Merge(dosfile::RemoveIfExists(CompanionName(onDisk, Companion::NoteBackup), "Delete", ops));
  return status;
}

bool ConfirmDelete(Program& program) {
  // The blank answer stands for no: it remains if the window can't be made or the field is left by
  // anything but Enter. field already holds "Y", so it must not be read on those paths.
  std::string answer = " ";
  std::string field = "Y";
  int window = windows::kConfirmDelete;
  kit::MakeWindow(program.kit, 10, 17, 59, 19, 1, program.view.PopupColour(), "Y to Confirm, N to Cancel", window);
  if (window > 0) {
    kit::PrintInWindow(program.kit, window, " Please confirm your decision to DELETE: ");
    int position = 1, exitCode = kit::fieldexit::NotRun;
    kit::FieldEditor(program.kit, window, field, 1, kConfirmOptions, kit::exitkey::Esc, "", position, exitCode);
    kit::RemoveWindow(program.kit, window);
    if (exitCode == kit::fieldexit::Enter) {
      answer = field;
      for (char& c : answer) c = char(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  editor::CloseKeyHelp(program);
  program.screen().ShowCursor(false);
  return answer == "Y";
}

}  // namespace tessel::editor
