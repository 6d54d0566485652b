#include "tessel/shell/change_directory.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/file_names.h"
#include "kit/kit.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"
#include "tessel/shell/card_loading.h"
#include "tessel/shell/quit_menu.h"
#include "tessel/store/card_lock.h"
#include "tessel/window_numbers.h"

namespace tessel::shell {
namespace {

constexpr int kDirectoryOptions = 0x018B;
constexpr std::size_t kRoomToType = 20;

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

bool IsCurrentDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  return std::filesystem::equivalent(path, ".", error) && !error;
}

// Nothing to leave when the text names the directory that is current. A
// drive is never current here, so a newly typed drive is still tried (and
// reported). The same text as before is not enough: a relative path such
// as ".." typed again names another directory.
bool StaysHere(const std::string& typed, const std::string& oldValue, const DirectoryTarget& target) {
  return (typed == oldValue || !target.driveGiven) && IsCurrentDirectory(target.path);
}

// The field as the user left it; empty after Esc.
std::string AskDirectory(Program& program) {
  std::string field = DisplayDirectory() + std::string(kRoomToType, ' ');
  const int exitCode = kit::AskInPromptLine(
      program.kit, windows::kDirectoryPrompt,
      {10, 75, program.view.PopupColour(), "Please Enter Drive\\Directory to Use", "Drive\\Directory Name: "}, field,
      {kDirectoryOptions});
  program.screen().ShowCursor(false);
  kit::HideMouse(program.kit);
  return exitCode == kit::fieldexit::Enter ? Trimmed(field) : "";
}

// Makes the target current; false when the drive or the directory could
// not be (a failed drive still lets the directory be tried).
bool MakeCurrent(const DirectoryTarget& target) {
  bool ok = !target.driveGiven;
  if (!target.path.empty() && ::chdir(target.path.c_str()) != 0) ok = false;
  return ok;
}

}  // namespace

DirectoryTarget MapDirectoryText(const std::string& typed, const std::string& home) {
  DirectoryTarget target;
  std::string path = typed;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    target.driveGiven = true;
    path.erase(0, 2);
  }
  for (char& c : path)
    if (c == '\\') c = '/';
  if (!path.empty() && path[0] == '~' && (path.size() == 1 || path[1] == '/') && !home.empty())
    path = home + path.substr(1);
  target.path = path;
  return target;
}

DirectoryChange ChangeDirectory(Program& program) {
  std::string& currentDirectory = program.shell.currentDirectory;
  const std::string oldValue = currentDirectory;
  const std::string typed = AskDirectory(program);
  DirectoryChange change;
  if (!typed.empty()) {
    const DirectoryTarget target = MapDirectoryText(typed, HomeDirectory());
    if (!StaysHere(typed, oldValue, target) && QuitMenu(program, QuitFrom::FileChange) > 0) {
      const std::string oldDirectory = dosfile::CurrentDirectory();
      currentDirectory = typed;
      change.fileLeft = true;
      change.failed = !MakeCurrent(target);
      if (change.failed) {
        editor::Beep(program);
        editor::ShowMessage(program, kBadDirectoryMessage);
      }
      // The card file of that name there is loaded by another tessel: this
      // one stays with the file it had, in the directory it had.
      if (store::CardFileInUse(program.store, program.table.cardFileName) && ::chdir(oldDirectory.c_str()) == 0) {
        currentDirectory = oldValue;
        change.failed = false;
        change.inUse = true;
      }
    }
  }
  editor::SetColour(program, editor::kPanelColour);
  return change;
}

}  // namespace tessel::shell
