// The dot-matrix envelope and labels: bytes against the golden files, the
// copies question, and what a channel left mid-line or a failing printer
// does to them.
#include "tessel/print/dot_matrix_jobs.h"

#include <string>
#include <vector>

#include "print_fixture.h"

namespace tessel::print::testing {
namespace {

namespace key = console::key;

class DotMatrixTest : public PrintTest {
 protected:
  void Keys(const std::vector<int>& codes) {
    for (int code : codes) console.Push(console::Key::Code(code));
  }
};

// dm_envelope_three_lines.bin: with "Print Only 1st 3" the envelope is 39
// blanks and line 1, CR LF, the same for lines 2 and 3, then two empty
// lines (CR LF, CR LF) and a form feed: 3 × (39 + 35 + 2) + 4 + 1 = 233.
TEST_F(DotMatrixTest, EnvelopeOfThreeLinesIsPushedToColumn40AndEjected) {
  program.table.editRecord = ShownCard();
  program.print.envelopeJob = true;
  program.print.printAllFiveLines = false;
  program.print.job.labelCopies = 5;  // the envelope ignores it
  program.print.printAborted = true;
  PrintDmAddress(program, program.table.editRecord);
  EXPECT_EQ(sink.bytes, Golden("dm_envelope_three_lines.bin")) << FirstDifference(sink.bytes, Golden("dm_envelope_three_lines.bin"));
  EXPECT_FALSE(program.print.printAborted);
}

// dm_labels_two_copies.bin: "2" typed at the copies question; each label is
// the five address lines with no leading blanks and one empty line, twice,
// and nothing else: 2 × (5 × 37 + 2) = 374 bytes.
TEST_F(DotMatrixTest, TwoCopiesOfThisLabelAreTwoSixLineLabels) {
  program.table.editRecord = ShownCard();
  program.print.printAllFiveLines = true;
  Keys({'2', key::Enter});
  AskLabelCopies(program, 13);
  EXPECT_EQ(program.print.job.labelCopies, 2);
  PrintDmLabels(program, 13);
  EXPECT_EQ(sink.bytes, Golden("dm_labels_two_copies.bin")) << FirstDifference(sink.bytes, Golden("dm_labels_two_copies.bin"));
}

// dm_labels_each_three_records.bin: entry 14 with 1 copy prints records 1,
// 2 and 3 of the table in that order (not the shown record).
TEST_F(DotMatrixTest, AllLabelsPrintEveryRecordInTurn) {
  FillTable(3);
  program.table.editRecord = StaleCard();
  program.print.printAllFiveLines = true;
  Keys({'1', key::Enter});
  AskLabelCopies(program, 14);
  PrintDmLabels(program, 14);
  EXPECT_EQ(sink.bytes, Golden("dm_labels_each_three_records.bin"))
      << FirstDifference(sink.bytes, Golden("dm_labels_each_three_records.bin"));
}

TEST_F(DotMatrixTest, ABlankOrNonNumericAnswerPrintsNothing) {
  const std::vector<std::vector<int>> answers = {{key::Enter}, {key::Esc}, {'a', key::Enter}, {'+', '-', key::Enter}};
  for (const auto& answer : answers) {
    sink.bytes.clear();
    program.print.job.labelCopies = 7;
    Keys(answer);
    AskLabelCopies(program, 13);
    EXPECT_EQ(program.print.job.labelCopies, 0);
    PrintDmLabels(program, 13);
    EXPECT_EQ(sink.bytes, "");
  }
}

TEST_F(DotMatrixTest, TheCopiesAnswerIsTheNumberTheFieldBeginsWith) {
  struct Row {
    const char* what;
    std::vector<int> keys;
    int copies;
    int beeps;
  };
  const Row rows[] = {
      {"two digits", {'1', '2', key::Enter}, 12, 0},
      {"three digits", {'1', '0', '0', key::Enter}, 100, 0},
      {"Esc keeps what is typed", {'3', key::Esc}, 3, 0},
      {"letters, blanks and signs beep", {'x', ' ', '.', '-', '4', key::Enter}, 4, 4},
      {"a digit after a gap does not count", {'5', key::Right, '6', key::Enter}, 5, 0},
      {"an accepted other character ends the number", {'7', '*', '8', key::Enter}, 7, 0},
  };
  for (const Row& row : rows) {
    console.tones.clear();
    Keys(row.keys);
    AskLabelCopies(program, 14);
    EXPECT_EQ(program.print.job.labelCopies, row.copies) << row.what;
    EXPECT_EQ(console.BeepCount(), row.beeps) << row.what;
    EXPECT_TRUE(console.script.empty()) << row.what;
    EXPECT_FALSE(kit::WindowOpen(program.kit, 1)) << row.what;
    EXPECT_FALSE(program.screen().cursorVisible()) << row.what;
  }
}

// The question while it waits for a key: window 1 over columns 10-59, rows
// 17-19, titled by the entry, the prompt on row 18.
TEST_F(DotMatrixTest, TheCopiesWindowIsTitledByTheEntry) {
  struct Row {
    int entry;
    const char* title;
  };
  for (const Row row : {Row{13, "(Of This Label)"}, Row{14, "(Of Each Label)"}}) {
    EXPECT_THROW(AskLabelCopies(program, row.entry), console::ScriptEnded);
    EXPECT_TRUE(kit::WindowOpen(program.kit, 1));
    EXPECT_NE(console.RowText(17).find(row.title), std::string::npos) << console.RowText(17);
    EXPECT_EQ(console.Text(18, 11, 47), "   How many labels would you like to print:    ");
    EXPECT_EQ(console.AttrAt(18, 12), program.view.PopupColour());
    kit::RemoveWindow(program.kit, 1);
  }
}

// A laser job ends with ESC "E", which leaves the column counter at 1: the
// first label then starts with an extra CR LF and the envelope's first line
// gets one blank fewer.
TEST_F(DotMatrixTest, ACounterLeftAboveZeroShiftsTheFirstLineOnly) {
  struct Row {
    bool envelope;
    bool allFive;
    std::string expected;
  };
  program.table.editRecord = ShownCard();
  program.print.job.labelCopies = 2;
  const Row rows[] = {
      {true, false, Golden("dm_envelope_three_lines.bin").substr(1)},
      {false, true, "\r\n" + Golden("dm_labels_two_copies.bin")},
  };
  for (const Row& row : rows) {
    program.print.envelopeJob = row.envelope;
    program.print.printAllFiveLines = row.allFive;
    program.print.channel.Text("\x1b" "E");
    sink.bytes.clear();
    PrintDmAddress(program, program.table.editRecord);
    EXPECT_EQ(sink.bytes, row.expected) << (row.envelope ? "envelope" : "labels");
  }
}

// A printer that fails during record 2 of "All Labels": nothing of records
// 2 and 3 beyond the failing write goes out, and the failure reaches the
// caller.
TEST_F(DotMatrixTest, AFailingPrinterStopsAllLabelsAtTheFailingRecord) {
  FillTable(3);
  program.print.printAllFiveLines = true;
  program.print.job.labelCopies = 1;
  const std::string all = Golden("dm_labels_each_three_records.bin");
  const long oneLabel = long(all.size() / 3);
  sink.failAfter = oneLabel + 10;
  EXPECT_THROW(PrintDmLabels(program, 14), PrinterError);
  EXPECT_EQ(sink.bytes, all.substr(0, std::size_t(oneLabel + 10)));
}

}  // namespace
}  // namespace tessel::print::testing
