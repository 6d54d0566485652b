/*
 * Moves the editor between records in a fixed order: store the edit buffer, change currentRecord,
 * then load and show the new record. Changing currentRecord before the store would break the link
 * between the buffer and its record. ShowLoadedRecord does the last step, except in NextRecord,
 * which uses GoToRecord.
 */
#include "tessel/editor/navigation.h"

#include <string>

#include "tessel/editor/record_view.h"
#include "tessel/editor/screen_primitives.h"
#include "tessel/program.h"

namespace tessel::editor {
namespace {

void ShowLoadedRecord(Program& program) {
  SetColour(program, kPanelColour);
  store::LoadEditBuffer(program.table);
  ShowRecord(program);
}

}  // namespace

bool ClearPlaceholder(Program& program) {
  CardRecord& record = program.table.editRecord;
  // Only an exact match is cleared, so typed text stays. The screen is left to the caller.
  if (record.Line(3) != kBlankRecordText) return false;
  record.SetLine(3, "");
  return true;
}

void PreviousRecord(Program& program) {
  store::RecordTable& table = program.table;
  store::StoreEditBuffer(table);
  if (table.currentRecord > 1) {
    --table.currentRecord;
    console::Click(program.console);
  } else {
    Beep(program);
  }
  // Runs at record 1 too, where the same record is loaded and drawn again.
  ShowLoadedRecord(program);
}

void NextRecord(Program& program) {
  store::RecordTable& table = program.table;
  store::StoreEditBuffer(table);
  // Not checked against recordCount here; GoToRecord deals with a number past the end.
  ++table.currentRecord;
  console::Click(program.console);
  SetColour(program, kPanelColour);
  GoToRecord(program);
  // Typing starts on this record: its placeholder goes, on screen too.
  if (ClearPlaceholder(program)) PrintAt(program, 10, 28, std::string(kFieldWidth, ' '), kPanelColour);
}

void FirstRecord(Program& program) {
  store::StoreEditBuffer(program.table);
  program.table.currentRecord = 1;
  ShowLoadedRecord(program);
}

void LastRecord(Program& program) {
  store::StoreEditBuffer(program.table);
  program.table.currentRecord = program.table.recordCount;
  ShowLoadedRecord(program);
}

}  // namespace tessel::editor
