// The real tessel on a pseudo-terminal of 80 x 25, started as a user
// starts it (TERM=xterm-256color): the time from the start to its first
// whole frame (the main menu over the cards), the bytes of the start, of
// the next card (PgDn in the record editor) and of a typed character, and
// the peak resident memory (VmHWM) after those keys. With a full file of
// 1201 cards and with one card. TESSEL_BINARY names another tessel to
// measure (an older build, to compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "card_directory.h"
#include "common/cp437.h"
#include "unit/common/console/vt_replay.h"

namespace {

using Clock = std::chrono::steady_clock;
using tessel::bench::CardDirectory;
using tessel::console::replay::VtReplay;

std::string Binary() {
  const char* chosen = std::getenv("TESSEL_BINARY");
  return chosen && *chosen ? chosen : TESSEL_BINARY_PATH;
}

// The replayed terminal's row as UTF-8 text.
std::string RowText(const VtReplay& vt, int row) {
  std::string text;
  for (int c = 1; c <= VtReplay::kColumns; ++c) tessel::cp437::AppendUtf8(text, vt.At(row, c).glyph);
  return text;
}

bool ShowsMainMenu(const VtReplay& vt) {
  if (vt.syncDepth != 0) return false;
  for (int r = 1; r <= VtReplay::kRows; ++r)
    if (RowText(vt, r).find("Main Menu") != std::string::npos) return true;
  return false;
}

class Session {
 public:
  explicit Session(const std::string& binary) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    started_ = Clock::now();
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LANG", "C.UTF-8", 1);
      ::setenv("ESCDELAY", "10", 1);
      ::unsetenv("TMUX");
      ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Session() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      // Whatever it sends on its way out must not fill the terminal.
      while (Read(50) > 0) {
      }
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  bool ok() const { return pid_ > 0; }

  // Reads until the first whole frame shows the main menu; the time since
  // the start, in seconds (negative when it never came).
  double WaitForFirstFrame() {
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      if (Read(1000) <= 0) break;
      if (ShowsMainMenu(vt_)) return std::chrono::duration<double>(Clock::now() - started_).count();
    }
    return -1;
  }
  // Reads until nothing more comes for a while; the bytes read.
  std::size_t Settle() {
    std::size_t total = 0;
    ssize_t n;
    while ((n = Read(40)) > 0) total += std::size_t(n);
    return total;
  }
  // Types the bytes and returns what the frame that answers them sends.
  std::size_t Key(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != ssize_t(bytes.size())) return 0;
    return Settle();
  }
  std::size_t bytesRead() const { return bytesRead_; }
  long PeakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
  }
  const VtReplay& screen() const { return vt_; }

 private:
  ssize_t Read(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return 0;
    char buffer[16384];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      bytesRead_ += std::size_t(n);
      vt_.Feed(std::string_view(buffer, std::size_t(n)));
    }
    return n;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  std::size_t bytesRead_ = 0;
  VtReplay vt_;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PtyStartToFirstFrame(benchmark::State& state) {
  CardDirectory directory(int(state.range(0)));
  const std::string binary = Binary();
  for (auto _ : state) {
    Session session(binary);
    double seconds = session.ok() ? session.WaitForFirstFrame() : -1;
    if (seconds < 0) {
      state.SkipWithError("no first frame from tessel");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetLabel(std::to_string(state.range(0)) + " cards");
}
BENCHMARK(PtyStartToFirstFrame)->Arg(1201)->Arg(1)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// One session per iteration: the start, Esc into the record editor, then
// PgDn and typed characters, each key's bytes taken as its frame's.
void PtySession(benchmark::State& state) {
  CardDirectory directory(int(state.range(0)));
  const std::string binary = Binary();
  constexpr int kKeys = 11;
  double startBytes = 0, nextCard = 0, typed = 0, peak = 0;
  for (auto _ : state) {
    Session session(binary);
    if (!session.ok() || session.WaitForFirstFrame() < 0) {
      state.SkipWithError("no first frame from tessel");
      break;
    }
    session.Settle();
    startBytes = double(session.bytesRead());
    session.Key("\x1b");  // into the record editor
    std::vector<double> pages, characters;
    for (int i = 0; i < kKeys; ++i) pages.push_back(double(session.Key("\x1b[6~")));
    for (int i = 0; i < kKeys; ++i) characters.push_back(double(session.Key(std::string(1, char('a' + i)))));
    nextCard = Median(pages);
    typed = Median(characters);
    peak = double(session.PeakKilobytes());
  }
  state.counters["start_bytes"] = startBytes;
  state.counters["next_card_bytes"] = nextCard;
  state.counters["typed_char_bytes"] = typed;
  state.counters["VmHWM_kB"] = peak;
  state.SetLabel(std::to_string(state.range(0)) + " cards, medians of " + std::to_string(kKeys) + " keys");
}
BENCHMARK(PtySession)->Arg(1201)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
