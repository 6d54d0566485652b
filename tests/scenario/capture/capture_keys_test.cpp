// The user gathers cards into the capture file with F4 and the Capture
// Menu, pulls them into another card file and gives the capture file a
// name of its own.
#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace tessel::testing {
namespace {

using namespace console::key;

// Both card files exist before the program starts. Bob alone has a second MakeCard argument, so a
// capture that kept just the text would not match the expected bytes.
class CaptureKeys : public ProgramTest {
 protected:
  void SetUp() override {
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ann"}), MakeCard({"Bob"}, 10), MakeCard({"Cy"})}));
    WriteFileBytes("THINGS.TSL", CardBytes({MakeCard({"Hammer"}), MakeCard({"Saw"})}));
  }
  // " Capture Menu" is item 8 of the main menu.
  void CaptureMenuItem(int item) {
    // Seven Down keys lead from item 1 to item 8, which holds only while the main menu's highlight
    // stands on its first item.
    for (int i = 1; i < 8; ++i) console.Type({Down});
    console.Type({Enter});
    for (int i = 1; i < item; ++i) console.Type({Down});
    console.Type({Enter});
  }
  // Finds a card by typing its text after Left, not by counting. Any number other than 2 or 3 goes
  // to Ann.
  void GoToCard(int n) {
    console.Type({Left});
    console.Type(n == 2 ? "bob" : n == 3 ? "cy" : "ann");
    console.Type({Enter});
  }
};

TEST_F(CaptureKeys, F4CapturesTheCardAndTheMenuComesBack) {
  GoToCard(2);
  console.Type({F4});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("Capture.tsl"), CardBytes({MakeCard({"Bob"}, 10)}));
  EXPECT_EQ(console.Text(23, 3, 19), " F4/Record Capture ");
  EXPECT_EQ(console.AttrAt(23, 3), 0x71);
  EXPECT_NE(console.RowText(2).find("Main Menu"), std::string::npos);
}

// Card 3 is captured before card 1, so the expected order Cy, Ann is the order of capture and not
// that of ADDRESS.TSL. THINGS.TSL grows from 2 to 4 records, its current record stays 1, and
// appending does not empty the capture file.
TEST_F(CaptureKeys, CapturedCardsAreAppendedToAnotherFileInOrder) {
  GoToCard(3);
  console.Type({F4});
  GoToCard(1);
  CaptureMenuItem(1);
  console.Type({F8});  // saves ADDRESS.TSL and opens THINGS.TSL
  CaptureMenuItem(2);
  console.Type({F7});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  ASSERT_EQ(program.table.cardFileName, "THINGS.TSL");
  EXPECT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(program.table.currentRecord, 1);
  EXPECT_EQ(ReadFileBytes("THINGS.TSL"),
            CardBytes({MakeCard({"Hammer"}), MakeCard({"Saw"}), MakeCard({"Cy"}), MakeCard({"Ann"})}));
  EXPECT_EQ(ReadFileBytes("Capture.tsl"), CardBytes({MakeCard({"Cy"}), MakeCard({"Ann"})}));
}

// The blank in the typed name is dropped and the letters are raised, so "new list" gives
// NEWLIST.TSL. The old name must be gone, which tells a rename from a copy.
TEST_F(CaptureKeys, TheCaptureFileIsRenamedToACardFile) {
  console.Type({F4});
  CaptureMenuItem(3);
  console.Type("new list");
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_FALSE(Exists("Capture.tsl"));
  EXPECT_EQ(ReadFileBytes("NEWLIST.TSL"), CardBytes({MakeCard({"Ann"})}));
}

TEST_F(CaptureKeys, RenamingOntoAnExistingCardFileIsRefused) {
  // The bytes are read before any key is played, so the later comparison shows that the refused
  // rename left the target alone.
  const std::string things = ReadFileBytes("THINGS.TSL");
  console.Type({F4});
  CaptureMenuItem(3);
  console.Type("things");
  console.Type({Enter});
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("THINGS.TSL"), things);
  EXPECT_EQ(ReadFileBytes("Capture.tsl"), CardBytes({MakeCard({"Ann"})}));
  EXPECT_EQ(console.Text(23, 3, 19), "X Name Already Used");
  EXPECT_EQ(console.BeepCount(), 1);
}

// Capturing into the open file is refused with one beep, but appending it to itself is allowed: 2
// records in the table become 4. Nothing saves afterwards, so the file on disk still has its 2.
TEST_F(CaptureKeys, WithCaptureOpenF4IsRefusedButAppendWorks) {
  WriteFileBytes("CAPTURE.TSL", CardBytes({MakeCard({"One"}), MakeCard({"Two"})}));
  console.Type({F4});
  ASSERT_EQ(Run("capture"), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.cardFileName, "CAPTURE.TSL");
  EXPECT_EQ(console.Text(23, 3, 19), "X Capture 2 Capture");
  EXPECT_EQ(console.BeepCount(), 1);
  CaptureMenuItem(2);
  ASSERT_EQ(Continue(), RunEnd::ScriptEnded);
  EXPECT_EQ(program.table.recordCount, 4);
  EXPECT_EQ(ReadFileBytes("CAPTURE.TSL"), CardBytes({MakeCard({"One"}), MakeCard({"Two"})}));
}

// Typing replaces characters in place: Z and then Q over "Ann" leave "ZQn". The capture between
// them holds "Ann", as it takes the stored card and not the text being edited.
TEST_F(CaptureKeys, F4InTheEditorCapturesTheCardAsLastStoredAndEditingGoesOn) {
  console.Type({Esc});
  console.Type("Z");
  console.Type({F4});
  console.Type("Q");
  ASSERT_EQ(Run(), RunEnd::ScriptEnded);
  EXPECT_EQ(ReadFileBytes("Capture.tsl"), CardBytes({MakeCard({"Ann"})})) << "the typed Z is not yet stored";
  std::vector<console::ToneRecord> falling;
  // The expected sound is 9 tones, from 5000 down to 1000 hertz in steps of 500, both ends
  // included.
  for (int hertz = 5000; hertz >= 1000; hertz -= 500) falling.push_back({hertz, 0.1});
  EXPECT_EQ(console.tones, falling);
  EXPECT_EQ(console.Text(23, 3, 19), " F4/Record Capture ");
  EXPECT_EQ(console.Text(8, 28, 3), "ZQn") << "editing goes on after the capture";
}

}  // namespace
}  // namespace tessel::testing
