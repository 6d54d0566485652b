// The user sorts the card file from the main menu: the cards come back in
// order from card 1, the file changes only when saved, and an answer other
// than 1-9 sorts nothing.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

class SortKeys : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Cy", "3 Elm"}, 11), MakeCard({"ann", "9 Oak"}),
                                             MakeCard({"Bob", "10 Main"}, 10)}));
  }
  // "  Record Sort " is item 6 of the main menu.
  void RecordSort(const std::string& answer) {
    // The highlight starts on item 1, so five Downs reach item 6.
    for (int i = 1; i < 6; ++i) console.Type({Down});
    console.Type({Enter});
    console.Type(answer);
    console.Type({Enter});
  }
  // Cards are numbered from 1, so records[0] is passed over. Each name is cut at its first blank,
  // which drops the padding but would also drop the second word of a longer name.
  std::vector<std::string> LineOne() const {
    std::vector<std::string> names;
    for (int n = 1; n <= program.table.recordCount; ++n) {
      std::string name(program.table.records[std::size_t(n)].Line(1));
      names.push_back(name.substr(0, name.find(' ')));
    }
    return names;
  }
};

TEST_F(SortKeys, SortingOnLineOneShowsCardOneAndSavesInOrder) {
  console.Type({Left});
  console.Type("bob");
  console.Type({Enter});
  RecordSort("");
  console.Type({F7});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(LineOne(), (std::vector<std::string>{"ann", "Bob", "Cy"}));
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(console.Text(8, 28, 4), "ann ");
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"),
            CardBytes({MakeCard({"ann", "9 Oak"}), MakeCard({"Bob", "10 Main"}, 10), MakeCard({"Cy", "3 Elm"}, 11)}));
  EXPECT_EQ(console.BeepCount(), 0);
}

TEST_F(SortKeys, TheFileChangesOnlyWhenSaved) {
  const std::string before = ReadFileBytes("ADDRESS.TSL");
  RecordSort("2");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(LineOne(), (std::vector<std::string>{"Bob", "Cy", "ann"})) << "10 Main, 3 Elm, 9 Oak";
  EXPECT_EQ(ReadFileBytes("ADDRESS.TSL"), before);
}

TEST_F(SortKeys, ALetterSortsNothingButStillShowsCardOne) {
  console.Type({Left});
  console.Type("bob");
  console.Type({Enter});
  RecordSort("x");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(LineOne(), (std::vector<std::string>{"Cy", "ann", "Bob"}));
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(console.Text(23, 3, 19), "  Sort On 1-9 Only ");
  EXPECT_EQ(console.BeepCount(), 1);
  EXPECT_EQ(console.Text(8, 28, 3), "Cy ");
}

}  // namespace
}  // namespace tessel::testing
