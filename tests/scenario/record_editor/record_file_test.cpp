// The user writes the current card to a text file with Alt+F.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_fixture.h"

namespace tessel::testing {
namespace {

// Twelve cards give record numbers of one and of two digits, and both lengths go into the name of
// the text file.
class RecordFile : public RecordEditorTest {
 protected:
  void SetUp() override {
    std::vector<CardRecord> records;
    for (int i = 1; i <= 12; ++i)
      records.push_back(MakeCard({"Name " + std::to_string(i), "Street", "Town", "Country", "Phone"}));
    Cards(records);
  }
  // The editor opens on record 1, so record n takes n - 1 presses of PgDn; for n = 1 no key is
  // typed.
  void ToRecord(int n) {
    for (int i = 1; i < n; ++i) Keys({PgDn});
  }
};

TEST_F(RecordFile, AltFOnRecordTwelveWritesADDR12R) {
  Edit({});
  ToRecord(12);
  Keys({'N', AltF});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  ASSERT_TRUE(Exists("ADDR12R.TXT"));
  const std::string bytes = ReadFileBytes("ADDR12R.TXT");
  // Five lines of 35 columns, each with CR and LF: 5 x 37 = 185 bytes.
  ASSERT_EQ(bytes.size(), 185u);
  const char* lines[] = {"Name 12", "Street", "Town", "Country", "Phone"};
  for (int n = 0; n < 5; ++n) {
    std::string expected = lines[n];
    if (n == 0) expected[0] = 'N';
    expected.resize(35, ' ');
    EXPECT_EQ(bytes.substr(std::size_t(n) * 37, 37), expected + "\r\n") << "line " << n + 1;
  }
  EXPECT_EQ(ShownUtf8(23, 3, 19), " ADDR12R.TXT Saved ");
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(RecordFile, TheLineBeingEditedIsWrittenAsTyped) {
  // Without Esc the record has not been left, so the Z can only come from the editor's own copy of
  // the card.
  Edit({'Z', AltF});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("ADDR1R.TXT").substr(0, 6), "Zame 1");
}

TEST_F(RecordFile, AnOldFileOfThatNameIsReplaced) {
  // The old file is longer than the 185 bytes of a new one, so any rest of it would show in the
  // size.
  WriteFileBytes("ADDR1R.TXT", std::string(500, 'o'));
  Edit({AltF});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(SizeOf("ADDR1R.TXT"), 185u);
}

TEST_F(RecordFile, AShortCardFileNameLosesTheNumber) {
  std::filesystem::rename("ADDRESS.TSL", "AB.TSL");
  // PgDn goes to record 2, so a number that was kept would show as a 2 in the name.
  Edit({PgDn, AltF});
  ASSERT_EQ(Run("ab"), RunEnd::ScriptEnded);
  EXPECT_TRUE(Exists("ABR.TXT"));
}

TEST_F(RecordFile, EditingGoesOnOnTheSameLine) {
  Edit({Down, AltF, 'x', Esc});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(Stored(1, 2), "xtreet");
}

TEST_F(RecordFile, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  // A directory that already has the name of the text file makes the write fail.
  std::filesystem::create_directory("ADDR1R.TXT");
  Edit({AltF});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(ShownUtf8(23, 3, 6), "Alt+F:");
  EXPECT_EQ(ShownUtf8(23, 3, 19).find("Saved"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory("ADDR1R.TXT"));
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find("$$$"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace tessel::testing
