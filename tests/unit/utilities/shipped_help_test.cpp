// The help file that ships with the program: its format, the keys and
// menu entries it must explain, and the topics F3 must find by a key's
// name.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tessel/utilities/help_file.h"

namespace tessel::utilities {
namespace {

const std::string& ShippedHelp() {
  static const std::string bytes = testing::ReadFileBytes(std::string(TESSEL_SOURCE_DATA_DIR) + "/TESSEL.HLP");
  return bytes;
}

bool PartOfAName(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+'; }

// True when some line holds `name` with no letter, digit or "+" right
// before or after it (so F1 is not taken for F10, nor Alt+F for Alt+F2).
bool Names(const std::string& help, const std::string& name) {
  const std::size_t lines = help.size() / kHelpLineBytes;
  for (std::size_t n = 0; n < lines; ++n) {
    const std::string line = help.substr(n * kHelpLineBytes, kHelpLineWidth);
    for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
      const bool before = at > 0 && PartOfAName(line[at - 1]);
      const std::size_t end = at + name.size();
      const bool after = end < line.size() && PartOfAName(line[end]);
      if (!before && !after) return true;
    }
  }
  return false;
}

TEST(ShippedHelp, EveryLineIsFiftyFiveCharactersAndCrLf) {
  const std::string& help = ShippedHelp();
  ASSERT_GT(help.size(), 0u);
  EXPECT_EQ(help.size() % kHelpLineBytes, 0u) << "no partial line at the end";
  for (std::size_t at = 0; at + kHelpLineBytes <= help.size(); at += kHelpLineBytes) {
    const std::size_t line = at / kHelpLineBytes + 1;
    EXPECT_EQ(help.substr(at + kHelpLineWidth, 2), "\r\n") << "line " << line;
    for (std::size_t i = 0; i < std::size_t(kHelpLineWidth); ++i) {
      const unsigned char c = static_cast<unsigned char>(help[at + i]);
      EXPECT_TRUE(c >= 32 && c != 127) << "control byte " << int(c) << " in line " << line;
    }
  }
}

TEST(ShippedHelp, NamesEveryKeyAndEntryOfTheMenusAndTheEditor) {
  const std::vector<std::string> names = {
      // The main menu: its items and its keys.
      "File Menu", "Print Menu", "Append Record", "Delete Record", "Insert Record", "Record Sort", "Search Menu",
      "Capture Menu", "Quit Menu", "Esc", "Enter", "Up", "Down", "Home", "End", "F1", "F2", "F3", "F4", "F6", "F7",
      "F8", "F9", "F10", "Left", "Right",
      // The File menu and the quit menu.
      "Open An Existing File", "New File Creation", "Name A Default Data File", "Delete A File",
      "Change Drive \\ Directory", "Download Font To LaserJet", "Save File and Continue",
      "Save Current File with Changes", "Do Not Save / Ignore Changes", "Save File With New File Name",
      // The record editor.
      "Backspace", "Tab", "Shift+Tab", "Ctrl+Y", "PgUp", "PgDn", "Ins", "Del", "F5", "F11", "F12", "Alt+F2",
      "Alt+F3", "Alt+F4", "Alt+F5", "Alt+F6", "Alt+F7", "Alt+F8", "Alt+F9", "Alt+F10", "Alt+F12", "Ctrl+Home",
      "Ctrl+End", "Alt+=", "Alt+Ins", "Alt+Del", "Alt+U", "Alt+O", "Alt+A", "Alt+D", "Alt+F", "Alt+K", "Alt+L",
      "Alt+C", "Alt+V", "Alt+B", "Alt+N", "Alt+M", "Alt+comma",
      // Notes, search, sort, capture, printing, the calendar, the other
      // programs.
      "Note Menu", "Return to Records <F5>", "Return / Abandon Changes", "Laser Print This Note",
      "Dot Matrix Print Note", "Import Small .TXT File", "Text Search", "First Record", "Last Record",
      "Find Record #", "Capture This Record", "Append Capture Records To This File", "Rename Capture.Tsl File",
      "CAPTURE.TSL", "Limit Print?", "TESSEL_PRINTER", "|lp -d QUEUE -o raw", "/dev/lp0", "Tesview", "tesconv",
      "TESSEL.HLP"};
  for (const std::string& name : names) EXPECT_TRUE(Names(ShippedHelp(), name)) << name;
}

TEST(ShippedHelp, FindsATopicByTheNameOfItsKey) {
  HelpFile file;
  file.UseBytes(ShippedHelp());
  struct Case {
    const char* search;  // as the prompt hands it over: upper case
    const char* heading;
  };
  const Case cases[] = {
      {"F1", "F1  Help"},
      {"F2", "F2  Calendar"},
      {"F3", "F3  Search again"},
      {"F4", "F4  Capture the card"},
      {"F6", "F6  Shell"},
      {"F7", "F7  Quick save"},
      {"F8", "F8  File carousel"},
      {"F9", "F9  Delete the card"},
      {"F10", "F10  Leave without saving"},
      {"CTRL+HOME", "Ctrl+Home  Ctrl+End  First card, last card"},
      {"ALT+U", "Alt+U  Undo the edits of this card"},
      {"ALT+L", "Alt+L  Mark the line"},
      {"ALT+B", "Alt+B  Buffer the card"},
      {"ALT+=", "Alt+=  Line value"},
      {"ALT+M", "Alt+M  F11  Edit the memo lines"},
      {"ALT+N", "F5  Alt+N  The note of this card. See Notes."},
  };
  std::string line;
  for (const Case& c : cases) {
    // Searches start below the top line, so line 1 is never found.
    const int found = file.FindLine(2, c.search);
    ASSERT_GT(found, 0) << c.search;
    file.ReadLine(found, line);
    const std::string heading = c.heading;
    EXPECT_EQ(line.substr(0, heading.size()), heading) << c.search;
  }
}

}  // namespace
}  // namespace tessel::utilities
