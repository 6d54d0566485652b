/*
 * Checks how a help file is cut into lines, paged and searched. A line is 55 characters plus CR
 * LF, 57 bytes in all, and lines count from 1. The layout tests call plain functions on numbers,
 * while the reading tests run the same checks on a file and on bytes in memory. The last tests use
 * large files to show that a search reads in bounded pieces, skips holes and can be stopped
 * between pieces.
 */
#include "tessel/utilities/help_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/console/keys.h"
#include "support/test_support.h"

namespace tessel::utilities {
namespace {

using namespace console::key;

// Pads each text with blanks to 55 characters, and would cut a longer one, so that every line
// takes exactly 57 bytes.
std::string Lines(std::initializer_list<std::string> texts) {
  std::string bytes;
  for (std::string text : texts) {
    text.resize(55, ' ');
    bytes += text + "\r\n";
  }
  return bytes;
}

TEST(HelpFileLayout, WholeLinesOnly) {
  // The sizes lie on both sides of a line's end: 113 is one byte short of two lines, and 5756 one
  // byte short of 101.
  const std::pair<std::uint64_t, int> cases[] = {{0, 0}, {56, 0}, {57, 1}, {113, 1}, {114, 2}, {5700, 100}, {5756, 100}};
  for (auto [size, lines] : cases) EXPECT_EQ(HelpLineCount(size), lines) << size;
}

TEST(HelpFileLayout, TheWindowStaysFullAndStartsAtLineOne) {
  struct Case {
    int top, lines, shown;
  };
  const Case cases[] = {{1, 100, 1}, {84, 100, 84}, {85, 100, 84}, {100, 100, 84}, {-16, 100, 1},
                        {1, 5, 1},   {3, 5, 1},     {-11, 5, 1},   {1, 0, 1},      {2, 17, 1}};
  for (const Case& c : cases) EXPECT_EQ(ShownTop(c.top, c.lines), c.shown) << c.top << " of " << c.lines;
}

TEST(HelpFileLayout, PagingKeys) {
  struct Case {
    int key, top, lines, paged;
  };
  const Case cases[] = {
      {Home, 50, 100, 1},  {End, 1, 100, 84},   {End, 1, 5, -11},   {Up, 1, 100, 1},    {Up, 10, 100, 9},
      {Down, 84, 100, 85}, {Down, 100, 100, 100}, {PgUp, 10, 100, 1}, {PgUp, 17, 100, 1}, {PgUp, 18, 100, 1},
      {PgUp, 19, 100, 2},  {PgDn, 1, 100, 18},  {PgDn, 80, 100, 97}, {PgDn, 83, 100, 100}, {PgDn, 82, 100, 99},
      {PgDn, 1, 5, 5},     {PgDn, 6, 5, 6},     {'x', 7, 100, 7},   {F2, 7, 100, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(PagedTop(c.key, c.top, c.lines), c.paged) << c.key << " from " << c.top;
}

// Runs each TEST_P twice, with true for a file on disk and false for bytes in memory, so both
// sources must behave alike.
class HelpFileRead : public ::testing::TestWithParam<bool> {
 protected:
  // Reads `bytes` from a file or from memory, as the parameter says.
  void Use(const std::string& bytes) {
    if (GetParam()) {
      testing::WriteFileBytes("TESSEL.HLP", bytes);
      ASSERT_TRUE(file.Open("TESSEL.HLP").ok());
    } else {
      file.UseBytes(bytes);
    }
  }
  // Declared before the file, so it is destroyed after it and the folder outlives the open
  // HelpFile.
  testing::ScratchDir scratch;
  HelpFile file;
};

TEST_P(HelpFileRead, LinesAreTheirFiftyFiveCharacters) {
  Use(Lines({"first", "second", "third"}) + "partial");
  EXPECT_EQ(file.lines(), 3);
  std::string text;
  EXPECT_TRUE(file.ReadLine(2, text));
  EXPECT_EQ(text, "second" + std::string(49, ' '));
  for (int line : {0, 4, -1}) {
    EXPECT_FALSE(file.ReadLine(line, text)) << line;
    // A failed read still sets the text to a full blank line, replacing what the last read left
    // there.
    EXPECT_EQ(text, std::string(55, ' '));
  }
  ASSERT_TRUE(file.ReadPage(2, 2));
  EXPECT_EQ(file.PageLine(1).substr(0, 5), "third");
  EXPECT_FALSE(file.ReadPage(3, 2)) << "the partial line is no line";
}

TEST_P(HelpFileRead, FindLineFoldsOnlyLettersAndStartsWhereAsked) {
  Use(Lines({"Contents", "Press f7 to save", "\x82t\x82 CAF\x90", "F7  Quick save", "end"}));
  EXPECT_EQ(file.FindLine(1, "F7"), 2);
  EXPECT_EQ(file.FindLine(3, "F7"), 4);
  // The search begins with the given line and does not wrap round to the earlier matches.
  EXPECT_EQ(file.FindLine(5, "F7"), 0);
  EXPECT_EQ(file.FindLine(1, "QUICK SAVE"), 4);
  EXPECT_EQ(file.FindLine(1, "\x82T\x82"), 3) << "code page 437 letters stay as they are";
  EXPECT_EQ(file.FindLine(1, "\x90T\x90"), 0);
  EXPECT_EQ(file.FindLine(1, ""), 0);
  EXPECT_EQ(file.FindLine(0, "CONTENTS"), 1);
  // A line's own padding takes part; its CR LF does not.
  EXPECT_EQ(file.FindLine(1, "END" + std::string(52, ' ')), 5);
  EXPECT_EQ(file.FindLine(1, "END" + std::string(53, ' ')), 0);
}

INSTANTIATE_TEST_SUITE_P(FromFileAndMemory, HelpFileRead, ::testing::Bool());

TEST(HelpFileOpen, RefusesWhatIsNotARegularFile) {
  testing::ScratchDir scratch;
  std::filesystem::create_directory("TESSEL.HLP");
  HelpFile file;
  EXPECT_FALSE(file.Open("TESSEL.HLP").ok());
  EXPECT_FALSE(file.Open("missing.hlp").ok());
  EXPECT_EQ(file.lines(), 0);
}

TEST(HelpFileOpen, AFileThatShrinksReadsAsBlankLines) {
  testing::ScratchDir scratch;
  testing::WriteFileBytes("TESSEL.HLP", Lines({"one", "two", "three"}));
  HelpFile file;
  ASSERT_TRUE(file.Open("TESSEL.HLP").ok());
  std::filesystem::resize_file("TESSEL.HLP", 57);
  std::string text;
  EXPECT_TRUE(file.ReadLine(1, text));
  EXPECT_FALSE(file.ReadLine(3, text));
  EXPECT_EQ(text, std::string(55, ' '));
  EXPECT_EQ(file.FindLine(1, "THREE"), 0);
}

// A help file of many gigabytes that is mostly holes: the search reads its
// data only, in pieces, and finds a line far down at once.
TEST(HelpFileSearch, PassesOverTheHolesOfAHugeSparseFile) {
  testing::ScratchDir scratch;
  testing::WriteFileBytes("TESSEL.HLP", Lines({"first"}));
  const std::uint64_t far = std::uint64_t(40) << 30;  // 40 GB
  // Rounded down to a whole line. This counts from 0 while FindLine counts from 1, hence line + 1
  // below. At about 753 million it still fits in an int.
  const std::uint64_t line = far / 57;                 // a whole line there
  {
    std::FILE* out = std::fopen("TESSEL.HLP", "r+b");
    ASSERT_NE(out, nullptr);
    // Writing after a seek past the end leaves a hole, so the file takes little disk space where
    // the file system supports holes.
    ASSERT_EQ(::fseeko(out, off_t(line * 57), SEEK_SET), 0);
    const std::string text = Lines({"the needle"}) + Lines({"after it"});
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), out), text.size());
    std::fclose(out);
  }
  struct CountingOps : dosfile::FileOps {
    ssize_t Pread(int fd, void* data, std::size_t size, off_t offset) override {
      ++reads;
      EXPECT_LE(size, 256u * 57u) << "bounded pieces";
      return FileOps::Pread(fd, data, size, offset);
    }
    int reads = 0;
  } ops;
  HelpFile file(ops);
  ASSERT_TRUE(file.Open("TESSEL.HLP").ok());
  EXPECT_EQ(file.FindLine(2, "NEEDLE"), int(line + 1));
  EXPECT_EQ(file.FindLine(int(line + 2), "NEEDLE"), 0) << "holes to the end";
  // Reading all 40 GB in pieces of 256 * 57 = 14592 bytes would take about 2.9 million reads.
  EXPECT_LT(ops.reads, 10);
}

// The check asked between the pieces stops a long search.
TEST(HelpFileSearch, TheCheckStopsASearch) {
  testing::ScratchDir scratch;
  std::string bytes;
  for (int i = 0; i < 2000; ++i) bytes += Lines({"nothing here"});
  testing::WriteFileBytes("TESSEL.HLP", bytes + Lines({"found"}));
  HelpFile file;
  ASSERT_TRUE(file.Open("TESSEL.HLP").ok());
  int asked = 0;
  EXPECT_EQ(file.FindLine(1, "FOUND", [&] { return ++asked < 3; }), kSearchStopped);
  EXPECT_EQ(asked, 3) << "asked after each piece of 256 lines";
  EXPECT_EQ(file.FindLine(1, "FOUND", [] { return true; }), 2001);
}

}  // namespace
}  // namespace tessel::utilities
