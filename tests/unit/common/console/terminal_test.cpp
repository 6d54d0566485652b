// The terminal console on a pseudo-terminal: what it sends, how it reads
// keys, the bell, the small-window notice and the restore.
#include "common/console/terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "common/console/terminal_modes.h"

namespace tessel::console {
namespace {

using namespace std::chrono_literals;

// Fixture that plays the person at the keyboard: tests write keys to the master side and read
// there what the console sends, while the console has the slave side as both its input and its
// output.
class PtyTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The slave can be opened by name only after grantpt and unlockpt, so the order of these calls
    // is fixed.
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ::tcgetattr(slave, &original);
    Resize(25, 80);
  }
  void TearDown() override {
    // The console goes first because ending it still writes restore bytes and terminal modes
    // through the slave descriptor.
    terminal.reset();
    ::close(slave);
    ::close(master);
    ::unsetenv("ESCDELAY");
  }

  // Tests that depend on ESCDELAY, TERM or TMUX set them before calling this.
  void Open() {
    TerminalOptions options;
    options.inputFd = slave;
    options.outputFd = slave;
    terminal = OpenTerminal(options);
    ASSERT_NE(terminal, nullptr);
  }
  void Resize(int rows, int columns) {
    winsize ws{};
    ws.ws_row = (unsigned short)rows;
    ws.ws_col = (unsigned short)columns;
    ::ioctl(master, TIOCSWINSZ, &ws);
  }
  void Type(const std::string& bytes) { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Everything the console sent since the last call.
  std::string Output() {
    std::string out;
    char buf[8192];
    pollfd p{master, POLLIN, 0};
    // Collecting ends after 30 ms of silence, so a call with nothing to read returns an empty
    // string instead of blocking. Reading also empties the buffer, which is why tests call this
    // just to drop earlier bytes.
    while (::poll(&p, 1, 30) > 0) {
      ssize_t n = ::read(master, buf, sizeof buf);
      // Poll also returns above 0 on a hang-up or error; without this break the loop would spin.
      if (n <= 0) break;
      out.append(buf, std::size_t(n));
    }
    return out;
  }
  static int Count(const std::string& s, char c) { return int(std::count(s.begin(), s.end(), c)); }

  int master = -1, slave = -1;
  termios original{};
  std::unique_ptr<TerminalConsole> terminal;
};

TEST_F(PtyTerminal, SetsUpRawModeAndRestoresIt) {
  Open();
  termios raw{};
  ::tcgetattr(slave, &raw);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  std::string out = Output();
  // rfind with position 0 matches only at the very start, so this is a prefix test.
  EXPECT_EQ(out.rfind(SetUpBytes({true}), 0), 0u) << "set-up first";
  terminal.reset();
  termios after{};
  ::tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, original.c_lflag);
  EXPECT_EQ(after.c_iflag, original.c_iflag);
  EXPECT_EQ(after.c_oflag, original.c_oflag);
  std::string restore = RestoreBytes({true});
  out = Output();
  ASSERT_GE(out.size(), restore.size());
  // Other bytes may come before the restore, but it has to be the last thing sent.
  EXPECT_EQ(out.substr(out.size() - restore.size()), restore);
}

TEST_F(PtyTerminal, OnlyOneTerminalAtATime) {
  Open();
  TerminalOptions options;
  options.inputFd = slave;
  options.outputFd = slave;
  EXPECT_EQ(OpenTerminal(options), nullptr);
  int notTerminal[2];
  ASSERT_EQ(::pipe(notTerminal), 0);
  // With the first console gone, the next refusal can come only from the pipe, not from the
  // one-at-a-time rule.
  terminal.reset();
  options.inputFd = notTerminal[0];
  EXPECT_EQ(OpenTerminal(options), nullptr);
  ::close(notTerminal[0]);
  ::close(notTerminal[1]);
}

TEST_F(PtyTerminal, GetKeyShowsTheScreenThenReadsTheKey) {
  Open();
  Output();
  terminal->screen().Put(3, 5, "Hello", 0x1E);
  // In the xterm form ESC [ 1 ; modifier final, modifier 3 is Alt and Q is F2.
  Type("\x1b[1;3Q");
  Key key = terminal->GetKey();
  EXPECT_EQ(key.code, key::AltF2);
  std::string out = Output();
  EXPECT_NE(out.find("Hello"), std::string::npos);
  // Attribute 0x1E is background 1 and foreground 14. PC and ANSI number colours differently: PC
  // blue 1 is ANSI 4, giving 44, and bright yellow 14 is 8 + 6, where PC 6 is ANSI 3, giving 93.
  EXPECT_NE(out.find("93;44mHello"), std::string::npos) << "yellow on blue";
  // The same screen again sends nothing.
  Type("a");
  EXPECT_EQ(terminal->GetKey().code, 'a');
  EXPECT_EQ(Output(), "");
}

TEST_F(PtyTerminal, LoneEscWaitsForTheEscDelay) {
  ::setenv("ESCDELAY", "150", 1);
  Open();
  // An Esc byte may be the start of a longer sequence, so it counts as the Esc key only once the
  // delay has passed with nothing after it.
  Type("\x1b");
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(terminal->GetKey().code, 27);
  auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound sits 10 ms under the 150 set above, leaving room for timer rounding.
  EXPECT_GE(waited, 140ms);
  EXPECT_LT(waited, 1000ms);
}

TEST_F(PtyTerminal, SequenceSplitAcrossWritesIsOneKey) {
  ::setenv("ESCDELAY", "500", 1);
  Open();
  Type("\x1b[1;");
  // GetKey blocks this thread, so the tail has to come from another one. It arrives after about 20
  // ms, well inside the 500 ms delay, and completes ESC [ 1 ; 5 H, where 5 is Ctrl and H is Home.
  std::thread rest([this] {
    std::this_thread::sleep_for(20ms);
    Type("5H");
  });
  Key key = terminal->GetKey();
  rest.join();
  EXPECT_EQ(key.code, key::CtrlHome);
}

TEST_F(PtyTerminal, ErrorToneRingsOncePerKeyWait) {
  Open();
  Output();
  Beep(*terminal);
  Beep(*terminal);
  Click(*terminal);
  // Both keys are queued at once: the first wait takes a along with the two beeps, the second
  // takes b with just a click pending.
  Type("ab");
  terminal->GetKey();
  EXPECT_EQ(Count(Output(), '\a'), 1);
  Click(*terminal);
  terminal->GetKey();
  EXPECT_EQ(Count(Output(), '\a'), 0) << "the click is silent";
  Beep(*terminal);
  Type("c");
  terminal->GetKey();
  EXPECT_EQ(Count(Output(), '\a'), 1);
}

TEST_F(PtyTerminal, RefusedCharacterBeepsAndGivesNoKey) {
  Open();
  Output();
  // The three bytes are the euro sign, which code page 437 lacks. The literal is split because b
  // is a hex digit and would otherwise be read as part of the last escape.
  Type("\xe2\x82\xac" "b");
  EXPECT_EQ(terminal->GetKey().code, 'b');
  EXPECT_EQ(Count(Output(), '\a'), 1);
}

TEST_F(PtyTerminal, KeyReadyIgnoresWhatGivesNoKey) {
  Open();
  EXPECT_FALSE(terminal->KeyReady());
  // Mouse reports carry button, column, row; a final m is a release and M a press.
  Type("\x1b[<0;3;3m");  // a mouse release
  EXPECT_FALSE(terminal->KeyReady());
  // Column 81 and row 26 each lie one past the 80 x 25 screen.
  Type("\x1b[<0;81;4M\x1b[<0;3;26M");  // beside and below the screen
  Type("\x1b[<0;3;4M");
  EXPECT_TRUE(terminal->KeyReady());
  Key key = terminal->GetKey();
  EXPECT_TRUE(key.click);
  EXPECT_EQ(key.row, 4);
  EXPECT_EQ(key.column, 3);
}

TEST_F(PtyTerminal, RefreshSendsAtMostEveryThirtyMilliseconds) {
  Open();
  terminal->screen().Put(1, 1, "first", 0x07);
  terminal->Refresh();
  // The two words differ in all five columns, so a writer that sends just the changed cells still
  // sends this one whole.
  terminal->screen().Put(1, 1, "later", 0x07);
  terminal->Refresh();  // right after the last frame: nothing goes out
  std::string first = Output();
  EXPECT_NE(first.find("first"), std::string::npos);
  EXPECT_EQ(first.find("later"), std::string::npos);
  std::this_thread::sleep_for(35ms);
  terminal->Refresh();
  EXPECT_NE(Output().find("later"), std::string::npos);
}

TEST_F(PtyTerminal, SmallWindowShowsANoticeUntilItGrows) {
  Resize(20, 60);
  Open();
  terminal->screen().Put(1, 1, "Visible", 0x07);
  terminal->Flush();
  std::string out = Output();
  EXPECT_NE(out.find("Please make the window at least 80 x 25"), std::string::npos);
  EXPECT_EQ(out.find("Visible"), std::string::npos);
  Type("x");
  EXPECT_FALSE(terminal->KeyReady()) << "keys typed while too small are dropped";
  // The slave was opened with O_NOCTTY, so the resize does not signal this process; the test
  // raises SIGWINCH itself.
  Resize(30, 100);
  ::raise(SIGWINCH);
  Type("y");
  EXPECT_EQ(terminal->GetKey().code, 'y');
  out = Output();
  EXPECT_NE(out.find("Visible"), std::string::npos);
  EXPECT_NE(out.find("\x1b[2J"), std::string::npos) << "a larger terminal is cleared";
}

TEST_F(PtyTerminal, DeferredWorkRunsOnceTheFrameIsOutAndBeforeTheKey) {
  Open();
  Output();
  terminal->screen().Put(1, 1, "Frame", 0x07);
  std::string outBeforeWork;
  int runs = 0;
  terminal->DeferUntilKey([&] {
    ++runs;
    // Reading the output inside the work captures exactly what had been sent before it ran.
    outBeforeWork = Output();
    terminal->screen().Put(2, 1, "Work", 0x07);
  });
  // Two keys are typed so that a second GetKey can show the work is not run again.
  Type("kl");
  EXPECT_EQ(terminal->GetKey().code, 'k');
  EXPECT_NE(outBeforeWork.find("Frame"), std::string::npos) << "the frame went out before the work";
  EXPECT_NE(Output().find("Work"), std::string::npos) << "what the work drew shows before the key";
  EXPECT_EQ(terminal->GetKey().code, 'l');
  EXPECT_EQ(runs, 1);
}

// The first frame of a screen on a cyan background: cleared in that colour
// where the terminal fills erased cells with it and is as large as the
// screen; else cleared in the terminal's own colours and sent cell by cell.
TEST_F(PtyTerminal, BlanksGoOutAsErasesOnlyWhereTheyShowTheSame) {
  struct Row {
    const char* term;
    const char* tmux;  // TMUX, null when unset
    int rows, columns;
    bool clearsInColour;
  };
  const Row rows[] = {
      {"xterm-256color", nullptr, 25, 80, true}, {"tmux-256color", nullptr, 25, 80, true},
      {"linux", nullptr, 25, 80, true},          {"screen", nullptr, 25, 80, false},
      {"screen", "/tmp/tmux-0/default,1,0", 25, 80, true}, {"screen.xterm-bce", nullptr, 25, 80, true},
      {"dumb", nullptr, 25, 80, false},          {"xterm-256color", nullptr, 30, 100, false},
  };
  const char* term = std::getenv("TERM");
  const char* tmux = std::getenv("TMUX");
  // Copies are needed because setenv may invalidate what getenv returned; afterwards the pointers
  // serve just to tell unset from set.
  const std::string savedTerm = term ? term : "", savedTmux = tmux ? tmux : "";
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.term) + (row.tmux ? " in tmux " : " ") + std::to_string(row.columns) + " x " +
                 std::to_string(row.rows));
    ::setenv("TERM", row.term, 1);
    if (row.tmux) ::setenv("TMUX", row.tmux, 1);
    else ::unsetenv("TMUX");
    Resize(row.rows, row.columns);
    Open();
    // Attribute 0x31 is blue on cyan: PC 1 is ANSI 4 and PC 3 is ANSI 6, hence the 34;46 expected
    // below.
    terminal->screen().Clear(0x31);
    terminal->screen().Put(5, 10, "Card", 0x71);
    // 71 blanks from column 10 end at column 80, and their background differs from the cleared
    // one, so the clear alone cannot show them.
    terminal->screen().Put(6, 10, std::string(71, ' '), 0x71);
    terminal->Flush();
    std::string out = Output();
    EXPECT_EQ(out.find("\x1b[0;34;46m\x1b[H\x1b[2J") != std::string::npos, row.clearsInColour);
    EXPECT_EQ(out.find("\x1b[0m\x1b[H\x1b[2J") != std::string::npos, !row.clearsInColour);
    EXPECT_EQ(out.find("\x1b[K") != std::string::npos, row.clearsInColour) << "row 6 ends in blanks of its own";
    terminal.reset();
    // Drops the restore bytes so that the next row's searches see its own output alone.
    Output();
  }
  if (term) ::setenv("TERM", savedTerm.c_str(), 1);
  else ::unsetenv("TERM");
  if (tmux) ::setenv("TMUX", savedTmux.c_str(), 1);
  else ::unsetenv("TMUX");
}

TEST_F(PtyTerminal, CommandShellGivesTheTerminalBackWhileItRuns) {
  Open();
  terminal->screen().Put(2, 2, "Screen", 0x07);
  terminal->Flush();
  Output();
  EXPECT_EQ(terminal->RunInteractive("exit 3"), 3);
  std::string out = Output();
  std::size_t restore = out.find(RestoreBytes({true}));
  std::size_t setUp = out.find(SetUpBytes({true}));
  ASSERT_NE(restore, std::string::npos);
  ASSERT_NE(setUp, std::string::npos);
  EXPECT_LT(restore, setUp);
  // Searching from the set-up onwards proves a fresh send, as the earlier frame was already
  // drained.
  EXPECT_NE(out.find("Screen", setUp), std::string::npos) << "the screen is sent whole after";
  termios raw{};
  ::tcgetattr(slave, &raw);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(PtyTerminal, EndKeepingRegionWritesItIntoTheNormalScreen) {
  Open();
  terminal->screen().Put(5, 10, "Kept", 0x4E);
  terminal->screen().Put(6, 10, "Line", 0x07);
  terminal->screen().Put(7, 10, "Gone", 0x07);
  terminal->Flush();
  Output();
  // Rows 5 to 6 and columns 10 to 13, both ends included: exactly the words Kept and Line, with
  // row 7 left out.
  terminal->EndKeepingRegion(5, 10, 6, 13);
  std::string out = Output();
  std::size_t restore = out.find(RestoreBytes({true}));
  ASSERT_EQ(restore, 0u);
  std::string region = out.substr(RestoreBytes({true}).size());
  // The terminal is back in its own mode, which may add a CR to each LF.
  // A line of blanks, a CR and an erase first: from a cursor in mid-line
  // they go to a fresh line, from column 1 they stay on it.
  const std::string freshLine = std::string(80, ' ') + "\r\x1b[K";
  ASSERT_EQ(region.substr(0, freshLine.size()), freshLine);
  region.erase(0, freshLine.size());
  // The prefix holds a CR of its own, so it is checked and cut before the CRs are stripped.
  region.erase(std::remove(region.begin(), region.end(), '\r'), region.end());
  EXPECT_EQ(region, "\x1b[0;93;41mKept\x1b[0m\n\x1b[0;37;40mLine\x1b[0m\n");
  terminal.reset();
  EXPECT_EQ(Output(), "") << "nothing more after the end";
}

TEST_F(PtyTerminal, EndKeepingRegionGoesToAFreshLineAcrossTheTerminalsWidth) {
  Open();
  // No SIGWINCH is raised here, yet the blanks must match the new width of 100 rather than the 80
  // at opening.
  Resize(30, 100);
  Output();
  terminal->EndKeepingRegion(1, 1, 1, 4);
  std::string out = Output().substr(RestoreBytes({true}).size());
  // 100 blanks, one CR and the three bytes of the erase make 104.
  EXPECT_EQ(out.substr(0, 104), std::string(100, ' ') + "\r\x1b[K") << "the blanks fill exactly one line";
}

}  // namespace
}  // namespace tessel::console
