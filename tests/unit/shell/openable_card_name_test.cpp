// Which picked names the File menu can open: those that load under their
// own name.
#include <gtest/gtest.h>

#include "tessel/shell/file_menu.h"

namespace tessel::shell {
namespace {

TEST(OpenableCardName, OnlyNamesThatLoadUnderThemselves) {
  struct Row {
    const char* name;
    bool openable;
  };
  const Row rows[] = {
      {"ADDRESS.TSL", true},  {"phone.tsl", true},        {"my-list.Tsl", true}, {"A_1.TSL", true},
      {"12345678.TSL", true}, {"123456789.TSL", false},   {"my file.tsl", false}, {"caf\xC3\xA9.tsl", false},
      {".TSL", false},        {"a.b.tsl", false},
  };
  for (const Row& row : rows) EXPECT_EQ(OpenableCardName(row.name), row.openable) << row.name;
}

}  // namespace
}  // namespace tessel::shell
