// The picker window on the headless console: its titles, the message when
// nothing matches, and a delete that fails part way.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/console/headless.h"
#include "support/faulty_file_ops.h"
#include "support/test_support.h"
#include "tessel/program.h"
#include "tessel/editor/file_picker.h"

namespace tessel::editor {
namespace {

using namespace console::key;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// The order of the members matters: the scratch directory is made first, and the console must
// exist before the program that is built on it.
class FilePickerWindow : public ::testing::Test {
 protected:
  FilePickerWindow() { program.table.cardFileName = "ADDRESS.TSL"; }
  bool Exists(const char* name) const { return std::filesystem::exists(scratch.path() / name); }

  testing::ScratchDir scratch;
  console::HeadlessConsole console;
  Program program{console};
};

TEST_F(FilePickerWindow, NothingMatchingBeepsWithTheSameMessageForEveryPattern) {
  WriteFileBytes("ADDRESS.TSL", "");
  for (const char* pattern : {"*.FNT", "*.TXT", "*.XYZ"}) {
    SCOPED_TRACE(pattern);
    // The console lives through all the patterns, so earlier tones must go before the beeps of
    // this call are counted.
    console.tones.clear();
    EXPECT_EQ(FilePicker(program, pattern, PickerMode::Font), "");
    EXPECT_EQ(console.BeepCount(), 1);
    // The message is a fixed text: it says *.FNT for the other two patterns as well.
    EXPECT_EQ(console.Text(23, 3, 19), "No *.FNT Files Seen");
    EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
  }
}

TEST_F(FilePickerWindow, EachModeHasItsTitle) {
  WriteFileBytes("LASER.FNT", "font");
  struct Row {
    PickerMode mode;
    const char* title;
  };
  for (const Row& row : {Row{PickerMode::Load, "LOAD"}, Row{PickerMode::Font, "PICK FONT"},
                         Row{PickerMode::Delete, "DELETE"}}) {
    SCOPED_TRACE(row.title);
    // No key is scripted, so the picker draws its window and then throws at its first wait for a
    // key. That leaves the window on the screen to be read, and the test has to remove it itself
    // before the next row.
    EXPECT_THROW(FilePicker(program, "*.fnt", row.mode), console::ScriptEnded);
    EXPECT_NE(console.Text(5, 4, 16).find(row.title), std::string::npos);
    EXPECT_EQ(console.Text(6, 5, 9), "LASER.FNT");
    kit::RemoveWindow(program.kit, 1);
  }
}

TEST_F(FilePickerWindow, APickedFontIsReturnedAsSpelledOnDisk) {
  WriteFileBytes("laser.fnt", "font");
  console.Type({Enter});
  // Enter takes the first entry. The pattern is in capitals and the file is not, and the result
  // keeps the file's spelling.
  EXPECT_EQ(FilePicker(program, "*.FNT", PickerMode::Font), "laser.fnt");
  EXPECT_FALSE(kit::WindowOpen(program.kit, 1));
  EXPECT_FALSE(program.kit.mouseShown);
}

TEST_F(FilePickerWindow, ACardFileThatCannotBeDeletedKeepsItsNotes) {
  WriteFileBytes("OLD.TSL", "cards");
  WriteFileBytes("OLD.TSN", "notes");
  WriteFileBytes("OLD.$$N", "note backup");
  testing::FaultyFileOps ops;
  // The first unlink is the one of the card file. Its failure must end the delete there; going on
  // would leave cards on disk whose notes are gone.
  ops.FailAt(testing::FileStep::Unlink, 1, EACCES);
  console.Type({Enter, Enter});  // OLD.TSL, then the ready answer Y
  EXPECT_EQ(FilePicker(program, "*.TSL", PickerMode::Delete, ops), "");
  EXPECT_EQ(ReadFileBytes("OLD.TSL"), "cards");
  EXPECT_EQ(ReadFileBytes("OLD.TSN"), "notes");
  EXPECT_EQ(ReadFileBytes("OLD.$$N"), "note backup");
  EXPECT_EQ(console.BeepCount(), 1);
  // The line is the action, a colon and the short reason for EACCES.
  EXPECT_EQ(console.Text(23, 3, 17), "Delete: No access");
}

TEST_F(FilePickerWindow, ConfirmDeleteTakesOnlyY) {
  struct Row {
    std::vector<int> keys;
    bool confirmed;
  };
  // The answer starts as Y, so Enter alone confirms. A blank typed over it is no longer a Y and
  // refuses, as Esc does.
  const Row rows[] = {
      {{Enter}, true},            // the ready answer
      {{'y', Enter}, true},
      {{'Y', Enter}, true},
      {{'n', Enter}, false},
      {{' ', Enter}, false},
      {{Esc}, false},
  };
  for (const Row& row : rows) {
    for (int key : row.keys) console.Type({key});
    EXPECT_EQ(ConfirmDelete(program), row.confirmed) << row.keys.front();
    // Whatever the answer, the question's window is closed and the cursor hidden again.
    EXPECT_FALSE(kit::WindowOpen(program.kit, 3));
    EXPECT_FALSE(program.screen().cursorVisible());
  }
}

}  // namespace
}  // namespace tessel::editor
