// The picker's list: the matching names in the byte order of their
// upper-case forms, and one empty entry.
#include <gtest/gtest.h>

#include "common/file_names.h"
#include "support/test_support.h"
#include "tessel/editor/file_picker.h"

namespace tessel::editor {
namespace {

using Names = std::vector<std::string>;

TEST(PickerEntries, SortsInUpperCaseByteOrderAndEndsWithTheEmptyEntry) {
  struct Row {
    Names names;
    Names expected;
  };
  const Row rows[] = {
      {{"THINGS.TSL", "ADDRESS.TSL", "SCHEDULE.TSL"}, {"ADDRESS.TSL", "SCHEDULE.TSL", "THINGS.TSL", ""}},
      {{"B.TSL", "A.TSL"}, {"A.TSL", "B.TSL", ""}},
      {{"ONE.TSL"}, {"ONE.TSL", ""}},
      {{}, {""}},
      // The byte order of the upper-case names, as the listing gives them:
      // digits before letters, "_" after "Z"; the spelling on disk is kept.
      {{"phone.tsl", "Work.TSL", "2024.TSL"}, {"2024.TSL", "phone.tsl", "Work.TSL", ""}},
      {{"_x.tsl", "Zed.tsl", "BOOKS.TSL", "apple.tsl"}, {"apple.tsl", "BOOKS.TSL", "Zed.tsl", "_x.tsl", ""}},
      // Names that differ only in case: byte order between them.
      {{"phone.tsl", "PHONE.TSL", "Phone.tsl"}, {"PHONE.TSL", "Phone.tsl", "phone.tsl", ""}},
      {{"Z.TSL", "Y.TSL", "X.TSL", "W.TSL"}, {"W.TSL", "X.TSL", "Y.TSL", "Z.TSL", ""}},
  };
  for (const Row& row : rows) EXPECT_EQ(PickerEntries(row.names), row.expected);
}

TEST(PickerTitle, NamesTheMode) {
  EXPECT_STREQ(PickerTitle(PickerMode::Load), "LOAD");
  EXPECT_STREQ(PickerTitle(PickerMode::Font), "PICK FONT");
  EXPECT_STREQ(PickerTitle(PickerMode::Delete), "DELETE");
}

TEST(PickerListing, MatchesTheExtensionWithoutRegardToCase) {
  testing::ScratchDir scratch;
  for (const char* name : {"phone.tsl", "WORK.TSL", "Mixed.Tsl", "notes.tsn", "phone.tsl.bak", "tsl"})
    testing::WriteFileBytes(name, "");
  EXPECT_EQ(PickerEntries(dosfile::ListMatching("*.TSL")), (Names{"Mixed.Tsl", "phone.tsl", "WORK.TSL", ""}));
}

}  // namespace
}  // namespace tessel::editor
