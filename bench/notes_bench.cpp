// The note window: the time to open and close a note (read its slot, edit
// one character, write the note file back through its temp file) on a
// note file of 246 notes against one of a single note; and the bytes sent
// to the terminal for paging and typing in the note window against a full
// repaint of the same screen.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "common/card.h"
#include "common/console/frame_writer.h"
#include "common/console/headless.h"
#include "common/note_slot.h"
#include "support/test_support.h"
#include "tessel/notes/note_window.h"
#include "tessel/program.h"
#include "tessel/store/record_table.h"

namespace {

using namespace tessel;
using namespace tessel::console::key;

// A scratch directory, current for one benchmark, with `notes` cards that
// each have a full note, held in the program's table.
class NoteBench : public testing::ScratchDir {
 public:
  NoteBench(Program& program, int notes) {
    program.table.cardFileName = "ADDRESS.TSL";
    store::ReserveRecordTable(program.table);
    std::string noteFile;
    for (int n = 1; n <= notes; ++n) {
      CardRecord record = BlankRecord();
      record.SetLine(1, "Card " + std::to_string(n));
      record.noteNumber = uint8_t(kNoNoteNumber + n);
      program.table.records[std::size_t(n)] = record;
      NoteText lines;
      for (int i = 0; i < kNoteLineCount; ++i)
        lines[std::size_t(i)] = "Note " + std::to_string(n) + " line " + std::to_string(i + 1) + " " + std::string(50, 'n');
      noteFile += EncodeNoteSlot(lines);
    }
    program.table.recordCount = notes;
    program.table.currentRecord = 1;
    store::LoadEditBuffer(program.table);
    testing::WriteFileBytes("ADDRESS.tsn", noteFile);
  }
};

// Opening the note of card 1, changing its first character and keeping it
// through the Note Menu.
void OpenAndCloseNote(benchmark::State& state) {
  console::HeadlessConsole con;
  Program program(con);
  NoteBench bench(program, int(state.range(0)));
  program.editor.noteMode = true;
  char typed = 'a';
  for (auto _ : state) {
    con.Type({typed, Esc, Enter});
    typed = typed == 'z' ? 'a' : char(typed + 1);
    notes::EditNote(program);
  }
  if (testing::ReadFileBytes("ADDRESS.tsn").size() != std::size_t(state.range(0)) * kNoteSlotSize)
    state.SkipWithError("the note file changed size");
}
BENCHMARK(OpenAndCloseNote)->Arg(1)->Arg(246)->Unit(benchmark::kMicrosecond);

// Hands out the measured keys one iteration each, once the note window is
// open; every key wait sends a frame, as the terminal backend does.
class FrameConsole : public console::HeadlessConsole {
 public:
  FrameConsole(benchmark::State& state, std::function<int()> next) : state_(state), next_(std::move(next)) {}
  console::Key GetKey() override {
    frame_.clear();
    writer_.Write(screen(), frame_);
    if (!script.empty()) return HeadlessConsole::GetKey();
    if (measuring_) bytes += frame_.size();
    measuring_ = true;
    if (!state_.KeepRunning()) throw console::ScriptEnded();
    return console::Key::Code(next_());
  }
  std::size_t bytes = 0;

 private:
  benchmark::State& state_;
  std::function<int()> next_;
  console::FrameWriter writer_;
  std::string frame_;
  bool measuring_ = false;
};

void RunNoteWindow(benchmark::State& state, std::function<int()> next) {
  FrameConsole con(state, std::move(next));
  Program program(con);
  NoteBench bench(program, 1);
  program.editor.noteMode = true;
  try {
    notes::EditNote(program);
  } catch (const console::ScriptEnded&) {
  }
  console::FrameWriter writer;
  std::string full;
  writer.Write(con.screen(), full);
  const double perKey = double(con.bytes) / double(state.iterations());
  state.counters["bytes_per_key"] = perKey;
  state.counters["full_repaint_bytes"] = double(full.size());
  state.counters["ratio_to_full"] = perKey / double(full.size());
}

// PgDn and PgUp in turn: the cursor jumps ten lines, the line number
// changes.
void PageInNote(benchmark::State& state) {
  int pressed = 0;
  RunNoteWindow(state, [&pressed] { return ++pressed % 2 ? PgDn : PgUp; });
}
BENCHMARK(PageInNote);

// Typing across line 1 in overwrite mode, back to column 1 after 60.
void TypeInNote(benchmark::State& state) {
  int typed = 0;
  RunNoteWindow(state, [&typed] { return ++typed % 61 == 0 ? Home : 'a' + typed % 26; });
}
BENCHMARK(TypeInNote);

// Esc and Esc: the Note Menu opens and closes, and the whole note is shown
// again from line 1.
void NoteMenuAndRedraw(benchmark::State& state) {
  RunNoteWindow(state, [] { return Esc; });
}
BENCHMARK(NoteMenuAndRedraw);

}  // namespace

BENCHMARK_MAIN();
