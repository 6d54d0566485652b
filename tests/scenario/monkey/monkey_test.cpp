// The manager under a key monkey: thousands of made-up keys per seed on a
// directory of small card files, through the real start-up and main loop,
// restarting whenever the program ends. Before every key the table, the
// files on disk, the screen, the cursor and the kit's windows must be
// sound (manager_checker.h).
//
// Longer hunts: MONKEY_SEEDS=1-500 MONKEY_KEYS=20000 (and MONKEY_SHRINK=1
// to have a failing key list shrunk to a short one, MONKEY_SCREEN=1 to see
// the screen at the failure, MONKEY_REPLAY="codes" with MONKEY_SEEDS=n to
// replay a key list).
#include <fcntl.h>

#include <csignal>
#include <memory>
#include <sstream>

#include "scenario/monkey/key_monkey.h"
#include "scenario/monkey/manager_checker.h"
#include "scenario/monkey/manager_keys.h"
#include "scenario/monkey/playground.h"
#include "support/program_fixture.h"

namespace tessel::testing::monkey {
namespace {

const std::vector<std::string> kCommandLines = {"",   "OTHER",  "tail",    "",     "30",  "big",
                                                "sub", "NEWONE", "capture", "huge", "dir", "pipe"};

// One attempt: the program started again and again on the playground until
// the keys run out. 0 when every check held.
int PlayManager(MonkeyConsole& console, const fs::path& root, std::string& report) {
  Playground ground(root);
  console.mouse = console.seed % 2 == 1;
  console.colour = console.seed % 3 != 2;
  // A write past the file size limit fails with EFBIG instead of ending the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
  int idleRuns = 0;
  for (std::size_t run = 0;; ++run) {
    Program program(console);
    program.shell.exitPauseMilliseconds = 0;
    Checker checker(program, ground);
    console.check = [&] { return checker.Check(); };
    console.act = [&](int action) { DiskTrouble(action, program); };
    console.situation = [&](std::mt19937& rng, std::vector<int>& out) {
      return AnswerDirectoryPrompt(program, ground, rng, out) || AnswerPrompt(program, rng, out);
    };
    const std::size_t keysBefore = console.keysRead.size();
    try {
      shell::StartUp(program, kCommandLines[(run + console.seed) % kCommandLines.size()]);
      shell::MainLoop(program);
    } catch (const console::ScriptEnded&) {
      report = console.failure.empty() ? checker.Check() : console.failure;
      return report.empty() ? 0 : 1;
    } catch (const ProgramEnd& end) {
      report = checker.CheckEnd(end);
      if (!report.empty()) return 1;
    } catch (const MonkeyStop& stop) {
      report = stop.reason;
      return 1;
    } catch (const std::exception& error) {
      report = std::string("an exception left the program: ") + error.what();
      return 1;
    }
    if (!ground.Inside(fs::current_path())) {
      report = "the program left the playground for " + fs::current_path().string();
      return 1;
    }
    idleRuns = console.keysRead.size() == keysBefore ? idleRuns + 1 : 0;
    if (idleRuns > 3) {
      report = "the program ends without asking for a key";
      return 1;
    }
  }
}

class ManagerMonkey : public ::testing::Test {
 protected:
  // One attempt in a child process; a failing one's codes in `codes`.
  // (The key log is opened before the file size limits of the attempt.)
  ChildEnd Attempt(const std::function<std::unique_ptr<MonkeyConsole>()>& makeConsole,
                   std::vector<int>* codes = nullptr, unsigned seconds = 60) {
    ScratchDir scratch;
    const fs::path root = fs::weakly_canonical(scratch.path());
    const fs::path logFile = root.parent_path() / (root.filename().string() + ".keys");
    ChildEnd end = RunInChild(
        [&](std::string& report) {
          std::unique_ptr<MonkeyConsole> console = makeConsole();
          console->logFd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
          const int status = PlayManager(*console, root, report);
          if (status != 0 && std::getenv("MONKEY_SCREEN") != nullptr)
            for (int row = 1; row <= 25; ++row) report += "\n|" + console->RowText(row) + "|";
          return status;
        },
        seconds);
    if (codes != nullptr && fs::exists(logFile)) *codes = ReadKeys(logFile);
    fs::remove(logFile);
    return end;
  }

  static std::vector<int> ReadKeys(const fs::path& path) {
    std::vector<int> codes;
    std::istringstream in(ReadFileBytes(path));
    for (int code; in >> code;) codes.push_back(code);
    return codes;
  }

  KeyTable table = ManagerKeys();
};

TEST_F(ManagerMonkey, EverySeedKeepsTheTableTheFilesAndTheScreenSound) {
  if (const char* replay = std::getenv("MONKEY_REPLAY")) {
    const std::vector<int> codes = ParseCodes(replay);
    const uint32_t seed = PlanFromEnvironment({0}, 0).seeds.front();
    const ChildEnd end = Attempt([&] { return std::make_unique<MonkeyConsole>(codes, seed); });
    EXPECT_TRUE(end.ok) << end.description;
    return;
  }
  // Seeds with and without a mouse (odd), one monochrome (2, 5), starting
  // on different files (seed mod 12 picks the command line), one of them
  // too large to load (9).
  const MonkeyPlan plan = PlanFromEnvironment({1, 2, 5, 9}, 2000);
  for (uint32_t seed : plan.seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<int> codes;
    const ChildEnd end =
        Attempt([&] { return std::make_unique<MonkeyConsole>(seed, plan.keys, &table); }, &codes);
    if (end.ok) continue;
    std::string keys = "(" + std::to_string(codes.size()) + " keys)";
    if (ShrinkWanted() && !codes.empty()) {
      codes = ShrinkKeys(codes, [&](const std::vector<int>& tried) {
        const ChildEnd again = Attempt([&] { return std::make_unique<MonkeyConsole>(tried, seed); }, nullptr, 10);
        return !again.ok && FaultKind(again.description) == FaultKind(end.description);
      });
      const ChildEnd shrunk = Attempt([&] { return std::make_unique<MonkeyConsole>(codes, seed); });
      keys = KeyList(codes) + " -> " + shrunk.description;
    }
    ADD_FAILURE() << end.description << "\nkeys: " << keys;
  }
}

}  // namespace
}  // namespace tessel::testing::monkey

