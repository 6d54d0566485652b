/*
 * Checks how the viewer opens a card file, reads single records and searches them. OpenViewedFile
 * finds the name on disk without regard to case and sets the descriptor and the count of whole
 * records, which ReadViewRecord and SearchRecords then work from. Records numbers each record in
 * its own text, so a test can tell which one it was given.
 */
#include "tesview/viewed_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>

#include "support/test_support.h"
#include "tesview/record_search.h"

namespace tessel::tesview {
namespace {

using testing::ScratchDir;
using testing::WriteFileBytes;

// n records, record k holding "REC k" at the start and "tail k" in memo 4.
std::string Records(int n) {
  std::string bytes;
  for (int k = 1; k <= n; ++k) {
    std::string record(256, ' ');
    std::string head = "REC " + std::to_string(k);
    std::string tail = "tail " + std::to_string(k);
    record.replace(0, head.size(), head);
    // Memo 4 starts at 175 + 3 × 20 = 235, and replacing in place keeps the record at 256 bytes.
    record.replace(235, tail.size(), tail);
    record[255] = 9;
    bytes += record;
  }
  return bytes;
}

// The destructor also runs after tests in which nothing was opened, so CloseViewedFile has to
// accept a file whose fd is -1.
struct ViewedFileTest : ::testing::Test {
  ScratchDir dir;
  ViewedFile file;
  std::string buffer;
  ~ViewedFileTest() override { CloseViewedFile(file); }
};

TEST_F(ViewedFileTest, FindsTheNameWithoutRegardToCase) {
  WriteFileBytes("address.TSL", Records(3));
  ASSERT_EQ(OpenViewedFile(file, "ADDRESS.tsl"), OpenOutcome::kOpened);
  // The name is kept as spelled on disk, not as asked for.
  EXPECT_EQ(file.name, "address.TSL");
  EXPECT_EQ(file.recordCount, 3);
  ReadViewRecord(file, 2, buffer);
  EXPECT_EQ(buffer.substr(0, 5), "REC 2");
  EXPECT_EQ(buffer.size(), 256u);
}

TEST_F(ViewedFileTest, AMissingNameIsRefusedAndNothingIsCreated) {
  EXPECT_EQ(OpenViewedFile(file, "NOSUCH.tsl"), OpenOutcome::kMissing);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(file.fd, -1);
}

TEST_F(ViewedFileTest, FilesWithoutAWholeRecordAreRefusedAndLeftAsTheyWere) {
  // 255 is one byte short of a record; 0 and 1 cover the empty and nearly empty file.
  for (std::size_t size : {0u, 1u, 255u}) {
    WriteFileBytes("SHORT.TSL", std::string(size, 'x'));
    EXPECT_EQ(OpenViewedFile(file, "SHORT.tsl"), OpenOutcome::kNoRecord) << size;
    EXPECT_EQ(testing::ReadFileBytes("SHORT.TSL"), std::string(size, 'x'));
  }
}

TEST_F(ViewedFileTest, AShortTailIsNotARecord) {
  WriteFileBytes("TAIL.TSL", Records(2) + "abc");
  ASSERT_EQ(OpenViewedFile(file, "TAIL.tsl"), OpenOutcome::kOpened);
  EXPECT_EQ(file.recordCount, 2);
}

TEST_F(ViewedFileTest, BytesTheFileNoLongerHoldsReadAsSpaces) {
  WriteFileBytes("GONE.TSL", Records(2));
  ASSERT_EQ(OpenViewedFile(file, "GONE.tsl"), OpenOutcome::kOpened);
  // Cut after opening, so the count of 2 no longer fits the file. Ten bytes of record 2 remain,
  // "REC 2" and five spaces, and the other 246 must be filled with spaces.
  std::filesystem::resize_file("GONE.TSL", 256 + 10);
  ReadViewRecord(file, 2, buffer);
  EXPECT_EQ(buffer.substr(0, 5), "REC 2");
  EXPECT_EQ(buffer.substr(10), std::string(246, ' '));
}

TEST_F(ViewedFileTest, ADirectoryIsNotACardFile) {
  std::filesystem::create_directory("DIR.TSL");
  EXPECT_EQ(OpenViewedFile(file, "DIR.tsl"), OpenOutcome::kNoRecord);
}

TEST_F(ViewedFileTest, OpeningAnotherFileClosesThePrevious) {
  WriteFileBytes("ONE.TSL", Records(1));
  WriteFileBytes("TWO.TSL", Records(5));
  ASSERT_EQ(OpenViewedFile(file, "ONE.tsl"), OpenOutcome::kOpened);
  ASSERT_EQ(OpenViewedFile(file, "TWO.tsl"), OpenOutcome::kOpened);
  EXPECT_EQ(file.recordCount, 5);
  EXPECT_EQ(file.name, "TWO.TSL");
}

TEST_F(ViewedFileTest, TheDescriptorIsClosedWhenTheFileGoesAway) {
  WriteFileBytes("ONE.TSL", Records(1));
  int fd = -1;
  {
    ViewedFile scoped;
    ASSERT_EQ(OpenViewedFile(scoped, "ONE.tsl"), OpenOutcome::kOpened);
    fd = scoped.fd;
    // F_GETFD succeeds only on an open descriptor. Nothing may be opened between the end of the
    // scope and the second check, or the number could be in use again.
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
}

// The search over a file of 200 records (more than one read block).
struct SearchTest : ViewedFileTest {
  std::string scratch;
  void SetUp() override {
    std::string bytes = Records(200);
    // Record 150: "ACROSS" split over the end of line 1 into line 2.
    bytes.replace(149 * 256 + 32, 6, "acrOSS");
    // Record 5 alone holds "ONLYFIVE" (lower case on disk).
    bytes.replace(4 * 256 + 100, 8, "onlyfive");
    WriteFileBytes("BIG.TSL", bytes);
    ASSERT_EQ(OpenViewedFile(file, "BIG.tsl"), OpenOutcome::kOpened);
  }
};

TEST_F(SearchTest, FindsTheNextMatchGoingRoundFromTheLastToTheFirst) {
  struct Case { int64_t current; const char* text; int64_t found; };
  for (Case c : {
           // The search starts after the current record and tries that one last; 0 means no match.
           // The space after the number keeps "REC 2 " from matching "REC 20".
           Case{1, "REC 2 ", 2},
           Case{3, "REC 2 ", 2},            // wraps round past 200 to 2
           Case{199, "TAIL 200", 200},
           Case{200, "REC 1 ", 1},          // from the last record to the first
           Case{10, "ACROSS", 150},        // runs from line 1 into line 2
           Case{5, "ONLYFIVE", 5},         // only the current record: found last
           Case{7, "ONLYFIVE", 5},
           Case{7, "", 8},                 // empty text matches the next record
           Case{200, "", 1},
           Case{7, "NOWHERE", 0},
       }) {
    EXPECT_EQ(SearchRecords(file, c.current, c.text, scratch), c.found)
        << c.current << " " << c.text;
  }
}

TEST(FoldToUpper, FoldsOnlyAsciiLetters) {
  // The two high bytes are CP437 letters, and "{" comes directly after "z", so they mark where
  // folding must stop.
  std::string text = "abz AZ \x84\xE1~{";
  FoldToUpper(text);
  EXPECT_EQ(text, "ABZ AZ \x84\xE1~{");
}

}  // namespace
}  // namespace tessel::tesview
