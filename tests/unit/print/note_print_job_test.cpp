// The note on paper, on both printers, against the golden files.
#include "tessel/print/note_print_job.h"

#include <string>

#include "print_fixture.h"

namespace tessel::print::testing {
namespace {

class NotePrintTest : public PrintTest {
 protected:
  NoteText SampleNote() {
    NoteText note;
    for (int i = 0; i < kNoteLineCount; ++i) {
      note[std::size_t(i)] = "Note line " + std::to_string(i + 1) + " of the shown card";
      note[std::size_t(i)].resize(kNoteLineWidth, ' ');
    }
    return note;
  }
};

// note_laser.bin: ESC "&a1l&a255M" (no line end), four line ends (the
// first ends the line of the escape sequence), the shown record's lines
// 1-5 at column 10 (nine blanks, 35 characters, CR LF), two empty lines,
// memo lines 6-9 at column 10 and three empty lines, the 21 note lines at
// column 10 (75 characters each), a form feed.
// note_dm.bin: ESC ":" first and the note lines at column 5 (four blanks);
// the address and memo lines stay at column 10.
TEST_F(NotePrintTest, LaserAndDotMatrixNotes) {
  struct Row {
    bool laser;
    const char* golden;
  };
  FillTable(3);
  program.table.records[1] = StaleCard();  // the note prints the shown record
  program.table.editRecord = ShownCard();
  for (const Row row : {Row{true, "note_laser.bin"}, Row{false, "note_dm.bin"}}) {
    sink.bytes.clear();
    program.print.printAborted = true;
    PrintNote(program, row.laser, SampleNote());
    const std::string want = Golden(row.golden);
    EXPECT_EQ(sink.bytes, want) << row.golden << ": " << FirstDifference(sink.bytes, want);
    EXPECT_FALSE(program.print.printAborted);
  }
}

// A note line the editor has not padded (an imported empty file leaves
// empty lines) still prints as 75 characters.
TEST_F(NotePrintTest, ShortNoteLinesArePaddedTo75) {
  program.table.editRecord = ShownCard();
  NoteText note = SampleNote();
  for (int i = 0; i < kNoteLineCount; ++i) note[std::size_t(i)].resize(i % 2 ? 0 : 100, i % 2 ? ' ' : 'x');
  NoteText padded = SampleNote();
  for (int i = 0; i < kNoteLineCount; ++i)
    padded[std::size_t(i)] = std::string(kNoteLineWidth, ' ');
  for (int i = 0; i < kNoteLineCount; i += 2)
    padded[std::size_t(i)] = note[std::size_t(i)].substr(0, kNoteLineWidth);
  PrintNote(program, false, note);
  const std::string shortLines = sink.bytes;
  sink.bytes.clear();
  PrintNote(program, false, padded);
  EXPECT_EQ(shortLines, sink.bytes);
}

TEST_F(NotePrintTest, AFailingPrinterStopsTheNote) {
  program.table.editRecord = ShownCard();
  sink.failAfter = 300;
  EXPECT_THROW(PrintNote(program, true, SampleNote()), PrinterError);
  EXPECT_EQ(sink.bytes, Golden("note_laser.bin").substr(0, 300));
}

}  // namespace
}  // namespace tessel::print::testing
