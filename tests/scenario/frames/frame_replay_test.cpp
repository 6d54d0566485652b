// The manager's own screens, frame after frame, through the frame writer
// into a model terminal: whether the terminal erases in its own colours or
// in the current one, and whether it is as large as the screen or larger,
// it shows every screen cell for cell, and the erasing writers send fewer
// bytes. A set story (cards, the editor, the key help, menus, the calendar,
// a search) and a seeded run of random keys.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/console/frame_writer.h"
#include "support/program_fixture.h"
#include "unit/common/console/vt_replay.h"

namespace tessel::testing {
namespace {

using namespace console::key;
using console::FrameOptions;
using console::FrameWriter;
using console::replay::VtReplay;

struct Terminal {
  const char* name;
  bool backgroundErase;
  bool fits;
  FrameWriter writer;
  VtReplay vt;
  std::size_t bytes = 0;

  Terminal(const char* n, bool erase, bool fitsScreen)
      : name(n), backgroundErase(erase), fits(fitsScreen), writer(FrameOptions{true, erase}) {
    writer.SetTerminalFitsScreen(fitsScreen);
    vt.backgroundErase = erase;
  }
};

// Sends a frame to each terminal where the real one would: at every key
// wait (and again after the work that waits for the frame), on Refresh,
// and whole after a command shell.
class ReplayConsole : public console::HeadlessConsole {
 public:
  console::Key GetKey() override {
    Frame();
    if (RunDeferred()) Frame();
    return HeadlessConsole::GetKey();
  }
  void Refresh() override {
    HeadlessConsole::Refresh();
    Frame();
  }
  int RunInteractive(const std::string& command) override {
    for (Terminal& t : terminals) t.writer.Invalidate();
    return HeadlessConsole::RunInteractive(command);
  }

  void Frame() {
    ++frames;
    for (Terminal& t : terminals) {
      std::string out;
      t.writer.Write(screen(), out);
      t.bytes += out.size();
      t.vt.Feed(out);
      if (!t.vt.errors.empty() && failure.empty()) failure = std::string(t.name) + ": " + t.vt.errors.front();
      std::vector<std::string> diff = t.vt.Differences(screen());
      if (!diff.empty() && failure.empty())
        failure = std::string(t.name) + ": frame " + std::to_string(frames) + " differs at " + diff.front() + " (" +
                  std::to_string(diff.size()) + " cells), after " + std::to_string(keysRead.size()) + " keys";
      if (t.vt.syncDepth != 0 && failure.empty()) failure = std::string(t.name) + ": a frame left unended";
    }
  }

  std::vector<Terminal> terminals{{"own colours", false, true},
                                  {"erases in colour", true, true},
                                  {"erases in colour, larger", true, false}};
  std::string failure;
  int frames = 0;
};

class FrameReplayTest : public ::testing::Test {
 protected:
  FrameReplayTest() {
    program.shell.exitPauseMilliseconds = 0;
    WriteFileBytes("ADDRESS.TSL", ReadFileBytes(std::string(TESSEL_SOURCE_DATA_DIR) + "/ADDRESS.TSL"));
  }
  void Run() {
    try {
      shell::StartUp(program, "");
      shell::MainLoop(program);
    } catch (const console::ScriptEnded&) {
    } catch (const ProgramEnd&) {
    }
  }

  ScratchDir scratch;
  ReplayConsole console;
  Program program{console};
};

TEST_F(FrameReplayTest, TheUsersScreensShowCellForCell) {
  console.Type({Esc, PgDn, PgDn, End});
  console.Type("Hello, world");
  console.Type({Home, F1, F1, PgUp, Esc, Right, F2, Esc, Right, F3});
  console.Type("Willow");
  console.Type({Enter, Esc, Down, Down, Up, Esc});
  Run();
  EXPECT_EQ(console.failure, "");
  EXPECT_GE(console.frames, 25);
  const std::size_t own = console.terminals[0].bytes;
  EXPECT_LT(console.terminals[1].bytes, own) << "erasing sends less";
  EXPECT_LT(console.terminals[2].bytes, own) << "erasing in place sends less";
}

TEST_F(FrameReplayTest, RandomKeysShowCellForCell) {
  const int keys[] = {Esc, Enter, PgDn, PgUp, Home, End, Up, Down, Left, Right, Tab, Del, Ins, Backspace,
                      F1, F2, F3, F4, F5, F7, AltN, AltM, 'a', 'Q', ' ', '7', '+', '='};
  std::mt19937 rng(19);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(keys) - 1);
  for (int i = 0; i < 400; ++i) console.Type({keys[pick(rng)]});
  Run();
  EXPECT_EQ(console.failure, "");
  EXPECT_GE(console.frames, 100);
}

}  // namespace
}  // namespace tessel::testing
