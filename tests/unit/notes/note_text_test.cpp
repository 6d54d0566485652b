// Note text in and out of plain files: the import's byte rules, that it
// reads no more than the note needs and only plain files, and the Alt+F
// file's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/console/headless.h"
#include "support/faulty_file_ops.h"
#include "support/test_support.h"
#include "tessel/notes/note_text.h"
#include "tessel/program.h"

namespace tessel::testing {
namespace {

// Cuts as well as fills: resize shortens a line of more than 75 characters.
std::string Padded(const std::string& text) {
  std::string line = text;
  line.resize(kNoteLineWidth, ' ');
  return line;
}

struct ImportCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // lines 1… expected (the rest blank)
};

const ImportCase kImportCases[] = {
    {"CrEndsALineAndLfIsPassedOver", "ab\r\ncd\r\n\x1A", {"ab", "cd"}},
    {"ALoneLfDoesNotEndALine", "ab\ncd\r\x1A", {"abcd"}},
    {"ControlBytesAreBlanks", std::string("a\x01\x7F\x1B" "b\x00" "c\r\x1A", 9), {"a \x7F b c"}},
    {"HighBytesStayAsTheyAre", "\xA5\xE4\xDB\r\x1A", {"\xA5\xE4\xDB"}},
    {"CtrlZInTheMiddleOfALineEndsIt", "half\x1Arest", {"half"}},
    {"TheEndOfTheFileActsAsCtrlZ", "no end", {"no end"}},
    {"ALongLineRunsOn", std::string(80, 'x') + "\r\x1A", {std::string(75, 'x'), "xxxxx"}},
    {"A75CharacterLineThenCrGivesABlankLine", std::string(75, 'x') + "\r\nnext\r\x1A", {std::string(75, 'x'), "", "next"}},
    {"OnlyTheFirst21LinesAreTaken",
     [] {
       std::string text;
       for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
       return text;
     }(),
     [] {
       std::vector<std::string> lines;
       for (int i = 1; i <= 21; ++i) lines.push_back("line " + std::to_string(i));
       return lines;
     }()},
};

class ImportBytes : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportBytes, FillTheNoteLines) {
  const ImportCase& c = GetParam();
  notes::TextImport import;
  // Take returns false when the import needs no more bytes. Finish follows either way, which
  // covers input that ends without a Ctrl-Z.
  for (unsigned char byte : c.bytes)
    if (!import.Take(byte)) break;
  import.Finish();
  for (int i = 0; i < kNoteLineCount; ++i) {
    const std::string expected = std::size_t(i) < c.lines.size() ? c.lines[std::size_t(i)] : "";
    EXPECT_EQ(import.lines()[std::size_t(i)], Padded(expected)) << "line " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ImportBytes, ::testing::ValuesIn(kImportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the bytes the import asks the file for.
class CountingOps : public dosfile::FileOps {
 public:
  ssize_t Read(int fd, void* data, std::size_t size) override {
    const ssize_t got = FileOps::Read(fd, data, size);
    // A failed read returns -1, which would wrap to a huge count if it were added.
    if (got > 0) bytesRead += std::size_t(got);
    return got;
  }
  std::size_t bytesRead = 0;
};

class TextFiles : public ::testing::Test {
 protected:
  ScratchDir scratch;
  notes::NoteLines lines{};
};

TEST_F(TextFiles, AHugeFileIsReadOnlyAsFarAsTheNoteNeeds) {
  WriteFileBytes("HUGE.TXT", std::string(4 << 20, 'h'));
  CountingOps ops;
  ASSERT_TRUE(notes::ReadTextFile("HUGE.TXT", lines, ops));
  // The note takes 21 × 75 = 1575 bytes of the 4 MiB; the limit leaves room for reading in blocks.
  EXPECT_LE(ops.bytesRead, 8192u);
  EXPECT_EQ(lines[21], std::string(75, 'h'));
}

TEST_F(TextFiles, AFileOfLineFeedsIsReadToItsEndAndGivesABlankNote) {
  // A line feed fills no place and ends no line, so the note never gets full and only the end of
  // the file stops the reading.
  WriteFileBytes("LF.TXT", std::string(100000, '\n'));
  ASSERT_TRUE(notes::ReadTextFile("LF.TXT", lines));
  EXPECT_EQ(lines[1], std::string(75, ' '));
}

TEST_F(TextFiles, ANamedPipeIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("PIPE.TXT", 0644), 0);
  lines[1] = "kept";
  const dosfile::FileStatus status = notes::ReadTextFile("PIPE.TXT", lines);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.summary, "Import: Not a file");
  EXPECT_EQ(lines[1], "kept");
}

TEST_F(TextFiles, ADirectoryIsRefused) {
  std::filesystem::create_directory("DIR.TXT");
  EXPECT_EQ(notes::ReadTextFile("DIR.TXT", lines).summary, "Import: Directory") << "cut to the message slot";
}

TEST_F(TextFiles, AReadFailureLeavesTheNoteAsItWas) {
  WriteFileBytes("A.TXT", "text\r\n");
  // Survives only if the lines are not touched until the read has succeeded.
  lines[1] = "kept";
  FaultyFileOps ops;
  ops.FailAt(FileStep::Read, 1, EIO);
  EXPECT_FALSE(notes::ReadTextFile("A.TXT", lines, ops));
  EXPECT_EQ(lines[1], "kept");
}

TEST(NoteTextBytes, AreAlways21LinesOf75AndLf) {
  NoteText text;
  text[0] = "short";
  text[1] = std::string(80, 'l');
  const std::string bytes = notes::NoteTextBytes(text);
  ASSERT_EQ(bytes.size(), 1596u);
  EXPECT_EQ(bytes.substr(0, 76), Padded("short") + "\n");
  EXPECT_EQ(bytes.substr(76, 76), std::string(75, 'l') + "\n");
  EXPECT_EQ(bytes.substr(1520), std::string(75, ' ') + "\n");
}

TEST(NoteTextName, FollowsTheRecordExport) {
  EXPECT_EQ(notes::NoteTextName("ADDRESS.TSL", 7), "ADDR7N.TXT");
  // ADDR and 1201 would fill all eight places, so the last digit gives way to the N.
  EXPECT_EQ(notes::NoteTextName("ADDRESS.TSL", 1201), "ADDR120N.TXT") << "eight characters at most";
  EXPECT_EQ(notes::NoteTextName("AB.TSL", 3), "ABN.TXT");
}

}  // namespace
}  // namespace tessel::testing
