// The 2 x 4 phone list: pages, columns and the title from tessel.dfl.
#include <filesystem>
#include <string>

#include "print_fixture.h"
#include "tessel/print/whole_file_jobs.h"

namespace tessel::print::testing {
namespace {

using tessel::testing::ReadFileBytes;
using tessel::testing::WriteFileBytes;

class TwoByFourTest : public PrintTest {
 protected:
  // What the list prints before the empty line under the title: 20 blanks
  // and the title (a CR in it comes out as CR LF).
  std::string TitleLine() {
    const std::size_t start = sink.bytes.compare(0, 2, "\x1b:") == 0 ? 2 : 0;
    return sink.bytes.substr(start, sink.bytes.find("\r\n\r\n") - start);
  }
};

const std::string kDefaultTitle = "Tessel 2 x 4 List: ADDRESS.TSL (Field 1 or 2 & Field 5)";

// A page is 20 blanks and the title, CR LF, an empty line, then up to 55
// rows of 91 characters: 32 of the name line (line 1 here, the sample
// names start with a letter) and 12 of line 5 for record i, " | ", the same
// for record i + 55.
// two_by_four_*_60_*.bin: one page; rows 1-5 have records 56-60 on the
// right, rows 6-55 blank right entries — the table's spare slots hold stale
// bytes, which are not printed —, and no form feed before the closing
// ESC "E" (laser) or form feed (dot-matrix, after the opening ESC ":").
// two_by_four_*_111_*.bin: page 1 covers records 1-110; a form feed, then
// page 2 lists record 111 alone (with a blank right entry).
// The title: tessel.dfl holding the 8-byte base name only gives the
// default title; holding the base name, the 13-character title
// "Phone numbers" and CR LF (23 bytes) gives those 13 characters.
TEST_F(TwoByFourTest, SixtyAndOneHundredElevenRecordsWithAndWithoutATitle) {
  struct Row {
    int count;
    bool laser;
    std::string setting;
    const char* golden;
  };
  const Row rows[] = {
      {60, true, "ADDRESS ", "two_by_four_laser_60_default_title.bin"},
      {60, false, "ADDRESS Phone numbers\r\n", "two_by_four_dm_60_file_title.bin"},
      {111, true, "ADDRESS Phone numbers\r\n", "two_by_four_laser_111_file_title.bin"},
      {111, false, "ADDRESS ", "two_by_four_dm_111_default_title.bin"},
  };
  for (const Row& row : rows) {
    FillTable(row.count);
    WriteFileBytes("tessel.dfl", row.setting);
    sink.bytes.clear();
    program.print.printAborted = true;
    PrintTwoByFourList(program, row.laser);
    const std::string want = Golden(row.golden);
    EXPECT_EQ(sink.bytes, want) << row.golden << ": " << FirstDifference(sink.bytes, want);
    EXPECT_FALSE(program.print.printAborted);
    EXPECT_EQ(ReadFileBytes("tessel.dfl"), row.setting) << "the list only reads the setting";
  }
}

TEST_F(TwoByFourTest, TheTitleIsTakenFromTessel_dflOnlyWhenItHoldsMoreThan20Bytes) {
  struct Row {
    const char* what;
    std::string setting;
    std::string title;
  };
  const Row rows[] = {
      {"empty", "", kDefaultTitle},
      {"20 bytes", "ADDRESS " + std::string(12, 'T'), kDefaultTitle},
      {"21 bytes", "ADDRESS " + std::string(13, 'T'), std::string(13, 'T')},
      {"ends with LF", "ADDRESS My phone list\n", "My phone lis"},
      {"CR LF", "ADDRESS My phone list\r\n", "My phone list"},
      {"LF not last", "ADDRESS My phone list\r\n ", "My phone list\r\n\n "},
      {"cut at 50", "ADDRESS " + std::string(50, 'x') + "yz", std::string(50, 'x')},
      {"LF at byte 58", "ADDRESS " + std::string(48, 'x') + "\r\n" + "more", std::string(48, 'x')},
  };
  for (const Row& row : rows) {
    FillTable(1);
    WriteFileBytes("tessel.dfl", row.setting);
    sink.bytes.clear();
    PrintTwoByFourList(program, true);
    EXPECT_EQ(TitleLine(), std::string(20, ' ') + row.title) << row.what;
  }
}

TEST_F(TwoByFourTest, AMissingSettingIsCreatedEmptyAndGivesTheDefaultTitle) {
  FillTable(1);
  PrintTwoByFourList(program, false);
  EXPECT_EQ(TitleLine(), std::string(20, ' ') + kDefaultTitle);
  ASSERT_TRUE(std::filesystem::exists("tessel.dfl"));
  EXPECT_EQ(ReadFileBytes("tessel.dfl"), "");
}

TEST_F(TwoByFourTest, ASettingInOtherLetterCaseIsRead) {
  FillTable(1);
  WriteFileBytes("TESSEL.DFL", "ADDRESS Phone numbers\r\n");
  PrintTwoByFourList(program, true);
  EXPECT_EQ(TitleLine(), std::string(20, ' ') + "Phone numbers");
  EXPECT_FALSE(std::filesystem::exists("tessel.dfl"));
}

TEST_F(TwoByFourTest, ASettingThatCannotBeOpenedFailsBeforeAnythingIsPrinted) {
  FillTable(1);
  std::filesystem::create_directory("tessel.dfl");
  EXPECT_THROW(PrintTwoByFourList(program, false), PrinterError);
  EXPECT_EQ(sink.bytes, "");
}

// The name line is chosen once, from record 1: line 1 when one of its
// first five characters is above "@", else line 2.
TEST_F(TwoByFourTest, ListUsesLine2WhenRecord1sLine1StartsWithDigitsOrBlanks) {
  struct Row {
    std::string line1;
    int nameLine;
  };
  const Row rows[] = {{"12345 Smith", 2}, {"     Smith", 2}, {"1234A Smith", 1}, {"@@@@@x", 2}, {"Smith", 1}};
  for (const Row& row : rows) {
    FillTable(2);
    program.table.records[1].SetLine(1, row.line1);
    sink.bytes.clear();
    PrintTwoByFourList(program, true);
    const std::size_t rowStart = sink.bytes.find("\r\n\r\n") + 4;
    const CardRecord& first = program.table.records[1];
    EXPECT_EQ(sink.bytes.substr(rowStart, 44),
              std::string(first.Line(row.nameLine).substr(0, 32)) + std::string(first.Line(5).substr(0, 12)))
        << row.line1;
    const CardRecord second = SampleCard(2);
    EXPECT_NE(sink.bytes.find(std::string(second.Line(row.nameLine).substr(0, 32))), std::string::npos)
        << row.line1 << ": record 2 uses the same line";
  }
}

// A full file of 1201 cards: eleven pages, the last one with rows for
// records 1101-1155 and, on the right, records 1156-1201 then blank
// entries for the positions past the file (beyond the table's room too).
TEST_F(TwoByFourTest, AFullFilePrintsEveryRecordToTheEnd) {
  FillTable(1201);
  WriteFileBytes("tessel.dfl", "ADDRESS ");
  PrintTwoByFourList(program, true);
  int formFeeds = 0;
  for (char c : sink.bytes) formFeeds += c == '\x0c';
  EXPECT_EQ(formFeeds, 10);
  const std::string last = std::string(SampleCard(1201).Line(1).substr(0, 32)) +
                           std::string(SampleCard(1201).Line(5).substr(0, 12));
  const std::string lastRow = std::string(SampleCard(1146).Line(1).substr(0, 32)) +
                              std::string(SampleCard(1146).Line(5).substr(0, 12)) + " | " + last + "\r\n";
  EXPECT_NE(sink.bytes.find(lastRow), std::string::npos);
  const std::string pastTheRoom = std::string(SampleCard(1155).Line(1).substr(0, 32)) +
                                  std::string(SampleCard(1155).Line(5).substr(0, 12)) + " | " +
                                  std::string(44, ' ') + "\r\n\x1b" "E";
  EXPECT_EQ(sink.bytes.substr(sink.bytes.size() - pastTheRoom.size()), pastTheRoom);
}

// A row whose record number reaches maxRecords has no right entry.
TEST_F(TwoByFourTest, ARowAtTheRecordLimitEndsAfterTheBar) {
  program.table.maxRecords = 1001;
  store::ReserveRecordTable(program.table);
  FillTable(1001);
  WriteFileBytes("tessel.dfl", "ADDRESS ");
  PrintTwoByFourList(program, true);
  const std::string lastRow = std::string(SampleCard(1001).Line(1).substr(0, 32)) +
                              std::string(SampleCard(1001).Line(5).substr(0, 12)) + " | \r\n\x1b" "E";
  EXPECT_EQ(sink.bytes.substr(sink.bytes.size() - lastRow.size()), lastRow);
}

// A table that claims more records than it has room for fails the job
// rather than reading past its end.
TEST_F(TwoByFourTest, ARecordOfTheFileBeyondTheTablesRoomIsAFailure) {
  FillTable(60);
  program.table.records.resize(40);
  EXPECT_THROW(PrintTwoByFourList(program, true), PrinterError);
}

}  // namespace
}  // namespace tessel::print::testing
