// A program holding ADDRESS.TSL in its table on the headless console in a
// scratch directory, for running the note window directly (with a file
// layer that can be made to fail).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console/headless.h"
#include "common/note_slot.h"
#include "support/program_fixture.h"
#include "support/test_support.h"
#include "tessel/notes/note_window.h"
#include "tessel/program.h"

namespace tessel::testing {

using namespace console::key;

// A slot whose line 1 reads `first` (the rest blank).
inline std::string FirstLineSlot(const std::string& first) {
  NoteText lines;
  lines[0] = first;
  return EncodeNoteSlot(lines);
}

class NoteWindowTest : public ::testing::Test {
 protected:
  NoteWindowTest() {
    program.table.cardFileName = "ADDRESS.TSL";
    EXPECT_TRUE(store::ReserveRecordTable(program.table));
  }
  // The table holds cards "Card 1" … with these note numbers; card
  // `current` is being edited.
  void HoldCards(const std::vector<uint8_t>& noteNumbers, int current = 1) {
    for (std::size_t n = 0; n < noteNumbers.size(); ++n)
      program.table.records[n + 1] = MakeCard({"Card " + std::to_string(n + 1)}, noteNumbers[n]);
    program.table.recordCount = int(noteNumbers.size());
    program.table.currentRecord = current;
    store::LoadEditBuffer(program.table);
  }
  // Runs the note window until it returns or the key script ends; true
  // when it returned.
  bool RunNoteWindow(dosfile::FileOps& ops = dosfile::RealFileOps()) {
    program.editor.noteMode = true;
    try {
      notes::EditNote(program, ops);
    } catch (const console::ScriptEnded&) {
      return false;
    }
    program.editor.noteMode = false;
    return true;
  }
  std::string NoteRow(int line) {
    std::string text = console.Text(line + 2, 3, 75);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(scratch.path() / name); }

  ScratchDir scratch;
  console::HeadlessConsole console;
  Program program{console};
};

}  // namespace tessel::testing
