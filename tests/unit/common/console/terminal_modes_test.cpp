/*
 * Checks the byte strings that switch a terminal into and out of full-screen use, without opening
 * a terminal. The mode numbers are pulled out of the set-up and restore strings and compared as
 * lists, while fixed sequences and the place of the small-window notice are searched for as exact
 * bytes.
 */
#include "common/console/terminal_modes.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tessel::console {
namespace {

// The private modes a byte string turns on ("h") or off ("l"), in order.
std::vector<std::string> Modes(const std::string& bytes, char onOrOff) {
  std::vector<std::string> modes;
  // One mode number per sequence: a combined form such as "\x1b[?25;7h" does not match and would
  // drop out of the comparison.
  std::regex mode("\x1b\\[\\?([0-9]+)([hl])");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), mode), end; it != end; ++it)
    if ((*it)[2].str()[0] == onOrOff) modes.push_back((*it)[1].str());
  return modes;
}

TEST(TerminalModes, EveryModeTurnedOnIsTurnedOffInReverseOrder) {
  for (bool mouse : {true, false}) {
    std::vector<std::string> on = Modes(SetUpBytes({mouse}), 'h');
    std::vector<std::string> off = Modes(RestoreBytes({mouse}), 'l');
    std::erase(off, "2026");  // a frame cut short ends first
    std::reverse(on.begin(), on.end());
    EXPECT_EQ(on, off) << "mouse " << mouse;
  }
}

TEST(TerminalModes, SetUpAndRestoreCoverTheScreenCursorAndWrap) {
  std::string up = SetUpBytes({true});
  std::string back = RestoreBytes({true});
  EXPECT_EQ(up.rfind("\x1b[?1049h", 0), 0u) << "alternate screen first";
  // Wrap goes off at set-up and on at restore, so the pairing test, which takes "h" from set-up
  // and "l" from restore, does not see it.
  EXPECT_NE(up.find("\x1b[?7l"), std::string::npos);
  EXPECT_NE(up.find("\x1b[?1006h"), std::string::npos);
  EXPECT_NE(back.find("\x1b[?7h"), std::string::npos);
  EXPECT_NE(back.find("\x1b[?25h"), std::string::npos);
  EXPECT_NE(back.find("\x1b[0m"), std::string::npos);
  EXPECT_NE(back.find("\x1b[0 q"), std::string::npos);
  EXPECT_EQ(back.substr(back.size() - 8), "\x1b[?1049l") << "normal screen last";
  EXPECT_EQ(SetUpBytes({false}).find("1000h"), std::string::npos);
}

TEST(TerminalModes, SmallWindowNoticeIsCentredAndFits) {
  // Worked place for 80 columns: the text has 39 characters, (80 - 39) / 2 = 20 cells stay free on
  // the left, so it starts in column 21.
  struct Case {
    int rows, columns;
    std::string text;
    std::string place;
  } cases[] = {
      {24, 80, "Please make the window at least 80 x 25", "\x1b[12;21H"},
      {10, 40, "Please make the window at least 80 x 25", "\x1b[5;1H"},
      {5, 20, "80 x 25 needed", "\x1b[3;4H"},
      {1, 8, "80x25", "\x1b[1;2H"},
  };
  for (const Case& c : cases) {
    std::string bytes = SmallTerminalBytes(c.rows, c.columns);
    EXPECT_NE(bytes.find(c.place + c.text), std::string::npos) << c.rows << "x" << c.columns;
    EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  }
}

}  // namespace
}  // namespace tessel::console
