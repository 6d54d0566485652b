#include "tesview/view_name.h"

#include <gtest/gtest.h>

namespace tessel::tesview {
namespace {

TEST(ViewFileName, KeepsUpToEightCharactersBeforeTheFirstLowCode) {
  struct Case { const char* commandLine; const char* name; };
  for (Case c : {
           Case{"address", "ADDRESS.tsl"},
           Case{"add.tsl", "ADD.tsl"},
           Case{"ADDRESS", "ADDRESS.tsl"},
           Case{"phonelist", "PHONELIS.tsl"},
           Case{"1234567890", "12345678.tsl"},
           Case{"my file", "MY.tsl"},           // a space ends the name
           Case{"/etc/passwd", ".tsl"},         // a path gives no name
           Case{"../secret", ".tsl"},
           Case{"data/cards", "DATA.tsl"},      // "/" ends the name
           Case{"a-b", "A.tsl"},                // "-" is code 45
           Case{"c:\\work", "C:\\WORK.tsl"},    // ":" and "\" are above 47
           Case{"Phone_Li", "PHONE_LI.tsl"},
           Case{"x\x01y", "X.tsl"},             // control codes end it
           Case{"", ".tsl"},
           Case{"m\xC3\xBCller", "M\xC3\xBCLLER.tsl"},  // a UTF-8 letter stays as it is
           Case{"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",  // nine 3-byte characters
                "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"
                "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC.tsl"},  // eight of them, none cut
       }) {
    EXPECT_EQ(ViewFileName(c.commandLine), c.name) << c.commandLine;
  }
}

TEST(ViewFileName, ABareExtensionIsToldFromAName) {
  EXPECT_TRUE(IsBareExtension(".tsl"));
  EXPECT_TRUE(IsBareExtension(""));
  EXPECT_FALSE(IsBareExtension("A.tsl"));
  EXPECT_FALSE(IsBareExtension("ADDRESS.TSL"));
}

}  // namespace
}  // namespace tessel::tesview
