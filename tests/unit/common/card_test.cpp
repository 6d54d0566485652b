/*
 * Pins down the card format from three sides: the layout of one 256-byte record, the names derived
 * from a typed or stored card file name, and the conversion between record lists and file bytes.
 * Most checks run a table of inputs and expected results through one loop. The layout checks start
 * from records filled with a running byte pattern, so a misplaced field or stray write changes a
 * value they compare. The disk checks work in a scratch directory, where relative names cannot
 * meet real card files.
 */
#include "common/card.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace tessel {
namespace {

using testing::ReadFileBytes;
using testing::ScratchDir;
using testing::WriteFileBytes;

// A record whose every byte tells where it sits, for layout checks.
CardRecord NumberedRecord(uint8_t seed) {
  CardRecord record;
  // Byte i holds seed + i modulo 256, so with seed 0 each byte's value is its own offset, and any
  // other seed shifts the pattern and wraps.
  for (std::size_t i = 0; i < kRecordSize; ++i) reinterpret_cast<uint8_t*>(&record)[i] = uint8_t(seed + i);
  return record;
}

TEST(CardRecordLayout, LinesSitAtTheirOffsetsWithTheirWidths) {
  struct Row {
    int line;
    std::size_t offset, width;
  };
  // Five lines of 35 fill offsets 0 to 174 and four of 20 fill 175 to 254, which leaves offset 255
  // for the note number.
  const Row rows[] = {{1, 0, 35},    {2, 35, 35},   {3, 70, 35},   {4, 105, 35}, {5, 140, 35},
                      {6, 175, 20},  {7, 195, 20},  {8, 215, 20},  {9, 235, 20}};
  CardRecord record = NumberedRecord(0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    std::string_view line = record.Line(row.line);
    // Must stop the test on a mismatch, because front() and back() below are undefined on an empty
    // view.
    ASSERT_EQ(line.size(), row.width);
    EXPECT_EQ(uint8_t(line.front()), uint8_t(row.offset));
    EXPECT_EQ(uint8_t(line.back()), uint8_t(row.offset + row.width - 1));
  }
  EXPECT_EQ(record.noteNumber, 255);
  EXPECT_EQ(record.Bytes().size(), kRecordSize);
  EXPECT_EQ(uint8_t(record.Bytes()[200]), 200);
}

TEST(CardRecordLayout, SetLinePadsCutsAndTouchesNothingElse) {
  struct Row {
    int line;
    std::string value;
    std::string stored;
  };
  const std::string exact35(35, 'x');
  const Row rows[] = {
      {1, "Jones", "Jones" + std::string(30, ' ')},
      {2, exact35, exact35},
      {5, exact35 + "Y", exact35},
      {3, "", std::string(35, ' ')},
      {6, "memo", "memo" + std::string(16, ' ')},
      {9, std::string(21, 'm'), std::string(20, 'm')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    // A patterned record rather than a blank one, since stray padding spaces would go unnoticed
    // among blanks.
    CardRecord record = NumberedRecord(7);
    const CardRecord before = record;
    record.SetLine(row.line, row.value);
    EXPECT_EQ(record.Line(row.line), row.stored);
    for (int other = 1; other <= kLineCount; ++other) {
      if (other == row.line) continue;
      EXPECT_EQ(record.Line(other), before.Line(other)) << other;
    }
    EXPECT_EQ(record.noteNumber, before.noteNumber);
  }
}

TEST(CardRecordLayout, BlankRecordHoldsThePlaceholder) {
  CardRecord blank = BlankRecord();
  EXPECT_EQ(kBlankRecordText.size(), 35u);
  EXPECT_EQ(blank.Line(3), "           [Blank Record]          ");
  for (int line : {1, 2, 4, 5}) EXPECT_EQ(blank.Line(line), std::string(35, ' '));
  for (int line : {6, 7, 8, 9}) EXPECT_EQ(blank.Line(line), std::string(20, ' '));
  EXPECT_EQ(blank.noteNumber, 9);
  EXPECT_FALSE(blank.HasNote());

  // Starts with note number 2 (3 + 255, wrapped), so blanking has to reset that byte as well as
  // the text.
  CardRecord reused = NumberedRecord(3);
  MakeBlank(reused);
  EXPECT_EQ(reused, blank);
}

TEST(CardRecordLayout, NoteNumberLinksNotesFromTenOn) {
  struct Row {
    uint8_t noteNumber;
    bool hasNote;
    int note;
  };
  // Values 0 to 9 mean no note; from 10 on the note is the value less 9, so one byte reaches note
  // 246 at most.
  const Row rows[] = {{0, false, 0}, {9, false, 0}, {10, true, 1}, {11, true, 2}, {255, true, 246}};
  for (const Row& row : rows) {
    CardRecord record = BlankRecord();
    record.noteNumber = row.noteNumber;
    EXPECT_EQ(record.HasNote(), row.hasNote) << int(row.noteNumber);
    if (row.hasNote) {
      EXPECT_EQ(record.NoteIndex(), row.note) << int(row.noteNumber);
    }
  }
}

TEST(CardNames, MakeBaseNameKeepsLettersDigitsDashAndUnderscore) {
  struct Row {
    std::string typed;
    std::string base;
    std::string upperCased;
  };
  // The name ends at its first dot and is cut to eight characters before unwanted ones are
  // dropped: "Phone List Work" becomes "PHONE LI", then "PHONELI", not "PHONELIS". If nothing is
  // left, the base is ADDRESS.
  const Row rows[] = {
      {"address.tsl", "ADDRESS", "ADDRESS.TSL"},
      {"12345678901", "12345678", "12345678901"},
      {".TSL", "ADDRESS", ".TSL"},
      {"a b", "AB", "A B"},
      {"c:\\work\\my file.txt", "CWORK", "C:\\WORK\\MY FILE.TXT"},
      {"C:\\DATA\\PHONE.TSL", "CDATA", "C:\\DATA\\PHONE.TSL"},
      {"  ", "ADDRESS", "  "},
      {"Phone-List", "PHONE-LI", "PHONE-LIST"},
      {"my_file", "MY_FILE", "MY_FILE"},
      {"", "ADDRESS", ""},
      {"!!??**", "ADDRESS", "!!??**"},
      {"ab.cd.ef", "AB", "AB.CD.EF"},
      {"\x84hnlich", "HNLICH", "\x84HNLICH"},  // a code page 437 letter is dropped
      {"abcdefgh.tsl", "ABCDEFGH", "ABCDEFGH.TSL"},
      {"PHONE   ", "PHONE", "PHONE   "},
      {"Phone List Work", "PHONELI", "PHONE LIST WORK"},
      {"a:b.tsl", "AB", "A:B.TSL"},
  };
  for (const Row& row : rows) {
    // A copy, because MakeBaseName also upper-cases its argument in place, keeping the characters
    // that the base name loses.
    std::string text = row.typed;
    EXPECT_EQ(MakeBaseName(text), row.base) << row.typed;
    EXPECT_EQ(text, row.upperCased) << row.typed;
  }
}

TEST(CardNames, CompanionNamesReplaceTheExtension) {
  EXPECT_EQ(CardFileNameFor("PHONE"), "PHONE.TSL");
  EXPECT_EQ(CompanionName("ADDRESS.TSL", "TSN"), "ADDRESS.TSN");
  EXPECT_EQ(CompanionName("ADDRESS.TSL", "$$L"), "ADDRESS.$$L");
  EXPECT_EQ(CompanionName("A.TSL", "$$N"), "A.$$N");
  EXPECT_EQ(CompanionName("ADDRESS.TSL", "tsn"), "ADDRESS.tsn");
  EXPECT_EQ(BaseNameOf("PHONE.TSL"), "PHONE");
  EXPECT_EQ(BaseNameOf("PHONE"), "PHONE");
}

// The names every program gives a card file's companions, as the files on
// disk are spelled.
TEST(CardNames, TheCompanionTableSpellsEachFileAsItIsWritten) {
  // The folder stays in front, and the notes extension is lower case while the others are upper
  // case, which matters where file names are case-sensitive.
  const std::pair<Companion, const char*> rows[] = {
      {Companion::Notes, "sub/PHONE.tsn"},
      {Companion::CardBackup, "sub/PHONE.$$L"},
      {Companion::NoteBackup, "sub/PHONE.$$N"},
      {Companion::Lock, "sub/PHONE.$$K"},
      {Companion::NoteRemovalJournal, "sub/PHONE.$$D"},
      {Companion::PutBackJournal, "sub/PHONE.$$P"},
      {Companion::SyncState, "sub/PHONE.$$S"},
  };
  for (const auto& [companion, name] : rows) EXPECT_EQ(CompanionName("sub/PHONE.TSL", companion), name);
  EXPECT_EQ(std::string(kCardTempName), "tempfile.$$$");
}

TEST(CardFileBytes, RecordsRoundTripAndShortTailIsIgnored) {
  struct Row {
    std::size_t size;
    std::size_t records;
  };
  const Row rows[] = {{0, 0}, {255, 0}, {256, 1}, {257, 1}, {511, 1}, {512, 2}, {2560, 10}};
  for (const Row& row : rows) {
    std::string bytes(row.size, '\0');
    // i * 7 alone repeats every 256 bytes; adding i / 256 makes the records differ, so swapped or
    // repeated ones show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 256);
    std::vector<CardRecord> records = ParseCardFile(bytes);
    ASSERT_EQ(records.size(), row.records) << row.size;
    EXPECT_EQ(CardRecordCount(row.size), row.records);
    EXPECT_EQ(CardFileBytes(records), bytes.substr(0, row.records * kRecordSize)) << row.size;
  }
}

TEST(CardFileBytes, RecordFromBytesPadsAShortPiece) {
  CardRecord full = RecordFromBytes(std::string(256, 'q'));
  EXPECT_EQ(full.Bytes(), std::string(256, 'q'));
  CardRecord part = RecordFromBytes("abc");
  EXPECT_EQ(part.Line(1), "abc" + std::string(32, ' '));
}

TEST(CardFileOnDisk, WholeFileWrittenAndReadBackAnyCase) {
  ScratchDir dir;
  std::vector<CardRecord> records = {NumberedRecord(1), BlankRecord(), NumberedRecord(9)};
  ASSERT_TRUE(WriteWholeCardFile("CAPTURE.TSL", records).ok());
  EXPECT_EQ(ReadFileBytes("CAPTURE.TSL").size(), 768u);

  std::vector<CardRecord> back;
  ASSERT_TRUE(ReadWholeCardFile("capture.tsl", back).ok());
  EXPECT_EQ(back, records);

  // An existing file in other case is the one replaced.
  WriteFileBytes("phone.tsl", std::string(300, 'p'));
  // The old file is 300 bytes and the new one 256, so the exact comparison below also proves that
  // no old tail remains.
  ASSERT_TRUE(WriteWholeCardFile("PHONE.TSL", std::vector<CardRecord>{BlankRecord()}).ok());
  EXPECT_EQ(ReadFileBytes("phone.tsl"), std::string(BlankRecord().Bytes()));
  // Holds only on a file system that tells upper from lower case; elsewhere this name would find
  // phone.tsl.
  EXPECT_FALSE(std::filesystem::exists("PHONE.TSL"));

  std::vector<CardRecord> none;
  EXPECT_FALSE(ReadWholeCardFile("MISSING.TSL", none).ok());
}

}  // namespace
}  // namespace tessel
