// Typed directory text as a path of this system.
#include <gtest/gtest.h>

#include "tessel/shell/change_directory.h"

namespace tessel::shell {
namespace {

TEST(MapDirectoryText, DosSpellingBecomesAPath) {
  struct Row {
    const char* typed;
    bool driveGiven;
    const char* path;
  };
  const Row rows[] = {
      {"/home/ada/data", false, "/home/ada/data"},
      {"data\\cards", false, "data/cards"},
      {"\\tmp\\work", false, "/tmp/work"},
      {"a:\\data", true, "/data"},
      {"C:work", true, "work"},
      {"c:", true, ""},
      {"Q:\\", true, "/"},  // a drive that does not exist: its root is tried
      {"~", false, "/home/ada"},
      {"~\\cards", false, "/home/ada/cards"},
      {"~/cards", false, "/home/ada/cards"},
      {"~other", false, "~other"},  // another user's home is not looked up
      {"..", false, ".."},
      {"1:x", false, "1:x"},  // only a letter names a drive
      {"data:x", false, "data:x"},
  };
  for (const Row& row : rows) {
    DirectoryTarget target = MapDirectoryText(row.typed, "/home/ada");
    EXPECT_EQ(target.driveGiven, row.driveGiven) << row.typed;
    EXPECT_EQ(target.path, row.path) << row.typed;
  }
}

TEST(MapDirectoryText, WithoutAHomeTheTildeStays) {
  EXPECT_EQ(MapDirectoryText("~\\x", "").path, "~/x");
}

}  // namespace
}  // namespace tessel::shell
