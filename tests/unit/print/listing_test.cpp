// The listing in its two forms against the golden files (header, record
// lines, page break, end line), and the parts of it the rules single out.
#include <string>

#include "print_fixture.h"
#include "tessel/print/dot_matrix_jobs.h"
#include "tessel/print/whole_file_jobs.h"

namespace tessel::print::testing {
namespace {

class ListingTest : public PrintTest {};

// listing_laser_1.bin: ESC "&a1l&a255M"; the header "    Contents Listing
// of: ADDRESS.TSL   Printed on: 12/22/26    Page_#:  1 " (the headless
// console's 22 December 2026, page 1 as blank, digit, blank) and CR LF, two
// empty lines; the record's three lines (lines 1|4, 2|5, 3 and the number
// field " 1   " and two blanks) and an empty line; two empty lines, the end
// line, ESC "E". listing_dm_1.bin: the same between ESC ":" and a form
// feed, with one empty line before the end line.
// listing_*_14.bin: after the fourteenth record one (laser) or seven
// (dot-matrix) empty lines and the header of page 2; page 2 holds only its
// header and the end line.
TEST_F(ListingTest, OneAndFourteenRecordsOnBothPrinters) {
  struct Row {
    int count;
    bool laser;
    const char* golden;
  };
  const Row rows[] = {
      {1, true, "listing_laser_1.bin"},
      {1, false, "listing_dm_1.bin"},
      {14, true, "listing_laser_14.bin"},
      {14, false, "listing_dm_14.bin"},
  };
  for (const Row& row : rows) {
    FillTable(row.count);
    sink.bytes.clear();
    program.print.job.pageNumber = 0;
    program.print.printAborted = true;
    PrintListing(program, row.laser);
    const std::string want = Golden(row.golden);
    EXPECT_EQ(sink.bytes, want) << row.golden << ": " << FirstDifference(sink.bytes, want);
    EXPECT_FALSE(program.print.printAborted) << row.golden;
    EXPECT_EQ(program.print.job.pageNumber, row.count == 14 ? 2 : 1) << row.golden;
  }
}

// Memo lines are not listed, and the number field is the number with a
// leading blank in five characters: " 7   " and " 1201".
TEST_F(ListingTest, RecordNumberFieldAndTheThirdLine) {
  FillTable(1201);
  PrintListing(program, true);
  const std::string third7 = "    " + std::string(SampleCard(7).Line(3)) + "  " + std::string(19, ' ') + " 7     \r\n";
  const std::string third1201 =
      "    " + std::string(SampleCard(1201).Line(3)) + "  " + std::string(19, ' ') + " 1201  \r\n";
  EXPECT_NE(sink.bytes.find(third7), std::string::npos);
  EXPECT_NE(sink.bytes.find(third1201), std::string::npos);
  EXPECT_EQ(sink.bytes.find("memo"), std::string::npos);
  // 1201 records: 85 full pages and one of 11 records, so 86 headers.
  EXPECT_EQ(program.print.job.pageNumber, 86);
  EXPECT_NE(sink.bytes.find("Page_#:  86 \r\n"), std::string::npos);
}

// The date comes from the console's clock at header time.
TEST_F(ListingTest, HeaderDateIsTwoDigitMonthDayAndYear) {
  FillTable(1);
  console.today = {2031, 3, 5, 3};
  PrintListing(program, false);
  EXPECT_NE(sink.bytes.find("Printed on: 03/05/31    Page_#:  1 \r\n"), std::string::npos);
}

// "Print Only 1st 3" chosen for an envelope does not shorten the listing
// that follows: its bytes are the listing's own, all five lines.
TEST_F(ListingTest, ListingRightAfterAThreeLineEnvelopePrintsAllLines) {
  FillTable(1);
  program.print.envelopeJob = true;
  program.print.printAllFiveLines = false;
  PrintDmAddress(program, program.table.editRecord);
  const std::size_t envelopeBytes = sink.bytes.size();
  program.print.envelopeJob = false;
  program.print.job.pageNumber = 0;
  PrintListing(program, true);
  EXPECT_EQ(sink.bytes.substr(envelopeBytes), Golden("listing_laser_1.bin"));
}

TEST_F(ListingTest, AFailingPrinterStopsTheListingWhereItFailed) {
  FillTable(14);
  sink.failAfter = 1000;
  EXPECT_THROW(PrintListing(program, true), PrinterError);
  EXPECT_EQ(sink.bytes, Golden("listing_laser_14.bin").substr(0, 1000));
}

}  // namespace
}  // namespace tessel::print::testing
