// A terminating signal that comes while tessel waits (for a key, for the
// printer) ends it as F10 does: the lock and the backups go, unless a note
// must still be saved, when the backups stay with the files they belong
// to. The process then dies of the signal (status 128 + its number).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "common/terminating_signals.h"
#include "support/program_fixture.h"
#include "tessel/shell/TSDESIGN.h"

namespace tessel::testing {
namespace {

using namespace console::key;

// Its script run out, the console reports the signal instead.
class SignalledConsole : public console::HeadlessConsole {
 public:
  console::Key GetKey() override {
    if (script.empty()) throw TerminatingSignal{SIGTERM};
    return HeadlessConsole::GetKey();
  }
};

TEST(SignalEnd, ASignalAtAKeyWaitEndsAsF10Does) {
  struct Case {
    const char* story;
    std::vector<int> keys;
    bool backupsKept;
  };
  const Case cases[] = {
      {"at the main menu", {}, false},
      {"after a new note, before the save", {Esc, F5, 'x', Esc, Enter}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    ScratchDir scratch;
    EnvironmentSetting printer("TESSEL_PRINTER", "printer.out");
    WriteFileBytes("ADDRESS.TSL", CardBytes({MakeCard({"Ada"}), MakeCard({"Bob"})}));
    SignalledConsole console;
    for (int key : c.keys) console.Type({key});
    Program program{console};
    program.shell.exitPauseMilliseconds = 0;
    const ProgramEnd end = shell::RunTessel(program, {});
    EXPECT_EQ(end.signal, SIGTERM);
    EXPECT_EQ(end.status, 128 + SIGTERM);
    EXPECT_FALSE(std::filesystem::exists("ADDRESS.$$K")) << "the lock is gone";
    EXPECT_EQ(std::filesystem::exists("ADDRESS.$$L"), c.backupsKept);
    EXPECT_FALSE(program.store.cardLock.held());
  }
}

}  // namespace
}  // namespace tessel::testing
