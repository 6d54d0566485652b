#include "common/console/terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/console/frame_writer.h"
#include "common/console/key_decoder.h"
#include "common/console/terminal_guard.h"
#include "common/console/terminal_modes.h"
#include "common/console/write_all.h"
#include "common/terminating_signals.h"

namespace tessel::console {

using Clock = std::chrono::steady_clock;

// Paces frames during long work. The kernel's coarse monotonic clock costs
// a few nanoseconds to read and ticks every few milliseconds: plenty for a
// 30 ms pace, and cheap enough to consult on every exchange of a sort.
struct FrameClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<FrameClock>;
  static constexpr bool is_steady = true;
  static time_point now() noexcept {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return time_point(duration(rep(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
  }
};

struct TerminalConsole::State {
  TerminalOptions options;
  TerminalModes modes;
  int in;
  int out;
  FrameWriter writer;
  std::string output;  // reused for every frame
  std::string input;   // bytes read and not yet decoded
  int escDelayMs = 25;
  bool colour = true;
  bool mouse = true;
  bool tooSmall = false;
  bool bellPending = false;
  bool bellRung = false;  // since the last key was read
  bool finished = false;  // the terminal is given back; nothing more is drawn
  FrameClock::time_point lastFrame{};
  int signalFd = -1;      // readable when a terminating signal waits (orderlySignals)

  explicit State(const TerminalOptions& o, bool erasesInColour)
      : options(o),
        modes{o.mouse},
        in(o.inputFd),
        out(o.outputFd),
        writer(FrameOptions{o.synchronizedUpdate, o.backgroundErase && erasesInColour}) {
    output.reserve(16384);
  }
};

namespace {

constexpr auto kRefreshInterval = std::chrono::milliseconds(30);
constexpr int kErrorToneHertz = 950;

int EscDelayFromEnvironment() {
  const char* v = std::getenv("ESCDELAY");
  if (!v || !*v) return 25;
  char* end = nullptr;
  long ms = std::strtol(v, &end, 10);
  if (*end != '\0' || ms < 0) return 25;
  return int(std::min(ms, 2000L));
}

// Terminals that cannot show colour, as the monochrome adapter.
bool TerminalHasColour() {
  const char* term = std::getenv("TERM");
  if (!term || !*term) return false;
  std::string t = term;
  if (t == "dumb" || t == "vt52" || t == "vt100" || t == "vt102" || t == "vt220" ||
      t == "ansi-mono")
    return false;
  return t.find("-mono") == std::string::npos && t.find("-m-") == std::string::npos;
}

// Terminals that fill erased cells with the current background colour
// (xterm and its kin, VTE, kitty, tmux, the Linux console …). GNU screen
// does so only when told (its "-bce" entries); a TERM of "screen" inside
// tmux is tmux's own.
bool TerminalErasesInColour() {
  const char* term = std::getenv("TERM");
  if (!term || !*term) return false;
  std::string t = term;
  if (t == "dumb") return false;
  if (t.rfind("screen", 0) == 0) return t.find("bce") != std::string::npos || std::getenv("TMUX") != nullptr;
  return true;
}

void Send(TerminalConsole::State& s, const std::string& bytes) {
  WriteAll(s.out, bytes.data(), bytes.size());
}

void RingIfPending(TerminalConsole::State& s) {
  if (s.bellPending && !s.bellRung) {
    s.output += '\a';
    s.bellRung = true;
  }
  s.bellPending = false;
}

void ShowFrame(TerminalConsole::State& s, const Screen& screen) {
  if (s.finished) return;
  s.output.clear();
  if (!s.tooSmall) s.writer.Write(screen, s.output);
  RingIfPending(s);
  if (!s.output.empty()) Send(s, s.output);
  s.lastFrame = FrameClock::now();
}

void ReadSize(TerminalConsole::State& s) {
  winsize ws{};
  if (::ioctl(s.out, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    s.tooSmall = false;  // size unknown: assume it fits
    s.writer.SetTerminalFitsScreen(false);
    return;
  }
  s.writer.SetTerminalFitsScreen(ws.ws_row == Screen::kRows && ws.ws_col == Screen::kColumns);
  s.tooSmall = ws.ws_row < Screen::kRows || ws.ws_col < Screen::kColumns;
  if (s.tooSmall) Send(s, SmallTerminalBytes(ws.ws_row, ws.ws_col));
}

// After a resize everything is sent again: terminals may clear or reflow.
void OnResize(TerminalConsole::State& s, const Screen& screen) {
  guard::DrainResize();
  ReadSize(s);
  s.writer.Invalidate();
  ShowFrame(s, screen);
}

// The terminal went away (end of input): end as on a hangup.
[[noreturn]] void HangUp() {
  ::raise(SIGHUP);
  std::_Exit(1);
}

// Waits up to timeoutMs (-1: for ever) for input and appends it. Handles
// resizes on the way. True when bytes arrived.
bool WaitForInput(TerminalConsole::State& s, const Screen& screen, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int wait = timeoutMs;
    if (timeoutMs >= 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      wait = int(std::max<long long>(0, left.count()));
    }
    pollfd fds[3] = {{s.in, POLLIN, 0}, {guard::ResizeFd(), POLLIN, 0}, {s.signalFd, POLLIN, 0}};
    int n;
    if (s.signalFd >= 0) {
      // The terminating signals wait while the program waits for a key:
      // one that comes is taken here and thrown, for an orderly end.
      sigset_t terminating, previous;
      sigemptyset(&terminating);
      AddTerminatingSignals(terminating);
      ::sigprocmask(SIG_BLOCK, &terminating, &previous);
      n = ::poll(fds, 3, wait);
      const int error = errno;
      const int sig = TakePendingTerminatingSignal();
      ::sigprocmask(SIG_SETMASK, &previous, nullptr);
      if (sig != 0) throw TerminatingSignal{sig};
      errno = error;
    } else {
      n = ::poll(fds, 2, wait);
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (fds[1].revents & POLLIN) OnResize(s, screen);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      ssize_t got = ::read(s.in, buf, sizeof buf);
      if (got > 0) {
        s.input.append(buf, std::size_t(got));
        return true;
      }
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) HangUp();
    }
  }
}

void RingNow(TerminalConsole::State& s) {
  if (s.bellRung) return;
  s.bellRung = true;
  Send(s, "\a");
}

// Decodes the bytes read so far. With `wait`, a partial sequence waits
// for the Esc delay. Keys typed while the notice shows are dropped.
bool TakeKey(TerminalConsole::State& s, const Screen& screen, bool wait, Key& key) {
  while (!s.input.empty()) {
    DecodeResult r = DecodeKey(s.input, false);
    if (r.kind == DecodeResult::NeedMore) {
      if (!wait) return false;
      if (WaitForInput(s, screen, s.escDelayMs)) continue;
      r = DecodeKey(s.input, true);
      if (r.kind == DecodeResult::NeedMore) r.consumed = 1;
    }
    s.input.erase(0, std::max<std::size_t>(r.consumed, 1));
    if (r.refused) RingNow(s);
    // A larger terminal shows the screen at its top-left; clicks beside it
    // are on nothing.
    bool offScreen = r.key.click && !Screen::Inside(r.key.row, r.key.column);
    if (r.kind == DecodeResult::KeyReady && !s.tooSmall && !offScreen) {
      key = r.key;
      return true;
    }
  }
  return false;
}

void ReadAvailable(TerminalConsole::State& s, const Screen& screen) {
  pollfd fds[2] = {{s.in, POLLIN, 0}, {guard::ResizeFd(), POLLIN, 0}};
  if (::poll(fds, 2, 0) <= 0) return;
  if (fds[1].revents & POLLIN) OnResize(s, screen);
  if (fds[0].revents & POLLIN) WaitForInput(s, screen, 0);
}

// Back on the normal screen the cursor stands where the shell left it,
// possibly in mid-line. A line's width of blanks and a carriage return
// bring it to column 1 of a fresh line from anywhere but column 1, where
// the blanks end on the last column, wrap pending, and the return stays
// on the same line (the restore bytes have turned autowrap on).
std::string FreshLineBytes(TerminalConsole::State& s) {
  winsize ws{};
  int columns = ::ioctl(s.out, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 ? ws.ws_col : Screen::kColumns;
  std::string bytes(std::size_t(columns), ' ');
  bytes += "\r\x1b[K";  // and the blanks on the fresh line cleared again
  return bytes;
}

void SetUp(TerminalConsole::State& s) {
  guard::EnterRawMode();
  Send(s, SetUpBytes(s.modes));
  s.writer.Invalidate();
  ReadSize(s);
}

}  // namespace

TerminalConsole::TerminalConsole(std::unique_ptr<State> state) : state_(std::move(state)) {}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::Restore() {
  state_->finished = true;
  if (state_->signalFd >= 0) ::close(state_->signalFd);
  state_->signalFd = -1;
  guard::Release();
}

Key TerminalConsole::GetKey() {
  State& s = *state_;
  ShowFrame(s, screen());
  if (s.signalFd >= 0 && HasDeferred()) {
    // The work left for the first key wait (the load's backups) is part of
    // the wait: a terminating signal meanwhile ends the program in order.
    const DeferTerminatingSignals hold;
    if (RunDeferred()) ShowFrame(s, screen());
    if (const int sig = TakePendingTerminatingSignal(); sig != 0) throw TerminatingSignal{sig};
  } else if (RunDeferred()) {
    ShowFrame(s, screen());
  }
  Key key;
  while (!TakeKey(s, screen(), true, key)) WaitForInput(s, screen(), -1);
  s.bellRung = false;
  return key;
}

bool TerminalConsole::KeyReady() {
  State& s = *state_;
  ReadAvailable(s, screen());
  if (s.tooSmall) s.input.clear();  // keys typed while the notice shows
  // Drop what gives no key, so that a mouse release is not a key waiting.
  while (!s.input.empty()) {
    DecodeResult r = DecodeKey(s.input, false);
    if (r.kind != DecodeResult::Discard) return true;
    s.input.erase(0, std::max<std::size_t>(r.consumed, 1));
    if (r.refused) RingNow(s);
  }
  return false;
}

void TerminalConsole::Refresh() {
  State& s = *state_;
  if (FrameClock::now() - s.lastFrame < kRefreshInterval) return;
  pollfd resize{guard::ResizeFd(), POLLIN, 0};
  if (::poll(&resize, 1, 0) > 0) OnResize(s, screen());
  ShowFrame(s, screen());
}

void TerminalConsole::Flush() { ShowFrame(*state_, screen()); }

void TerminalConsole::Tone(int hertz, double /*ticks*/) {
  // The terminal has only its bell: it rings for the error tone; the
  // paging click and the capture tones stay silent.
  if (hertz == kErrorToneHertz) state_->bellPending = true;
}

Date TerminalConsole::Today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday};
}

std::chrono::system_clock::time_point TerminalConsole::Now() {
  return std::chrono::system_clock::now();
}

bool TerminalConsole::HasColour() { return state_->colour; }
bool TerminalConsole::HasMouse() { return state_->mouse; }
void TerminalConsole::ShowMouse(bool /*visible*/) {}  // the terminal draws its own pointer

int TerminalConsole::RunInteractive(const std::string& command) {
  State& s = *state_;
  if (s.finished) return -1;
  guard::Suspend();
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);
  int status = -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGINT, &dfl, nullptr);
    ::sigaction(SIGQUIT, &dfl, nullptr);
    // The caller may hold the terminating signals off while the command
    // runs; the command itself takes them as usual.
    sigset_t terminating;
    sigemptyset(&terminating);
    AddTerminatingSignals(terminating);
    ::sigprocmask(SIG_UNBLOCK, &terminating, nullptr);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid > 0) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  }
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);
  SetUp(s);
  ShowFrame(s, screen());
  return status;
}

void TerminalConsole::EndKeepingRegion(int top, int left, int bottom, int right) {
  State& s = *state_;
  if (s.finished) return;
  guard::Suspend();
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, Screen::kRows);
  right = std::min(right, Screen::kColumns);
  std::string out = FreshLineBytes(s);
  for (int r = top; r <= bottom; ++r) {
    int attr = -1;
    for (int c = left; c <= right; ++c) {
      const Cell& cell = screen().At(r, c);
      if (cell.attr != attr) AppendFullSgr(out, cell.attr);
      attr = cell.attr;
      AppendGlyph(out, cell.ch);
    }
    out += "\x1b[0m\r\n";
  }
  Send(s, out);
  Restore();
}

std::unique_ptr<TerminalConsole> OpenTerminal(const TerminalOptions& options) {
  if (!::isatty(options.inputFd) || !::isatty(options.outputFd)) return nullptr;
  auto state = std::make_unique<TerminalConsole::State>(options, TerminalErasesInColour());
  if (!guard::Take(state->in, state->out, SetUpBytes(state->modes), RestoreBytes(state->modes)))
    return nullptr;
  if (!guard::EnterRawMode()) {
    guard::Release();
    return nullptr;
  }
  state->escDelayMs = EscDelayFromEnvironment();
  state->colour = TerminalHasColour();
  const char* term = std::getenv("TERM");
  state->mouse = options.mouse && !(term && std::strcmp(term, "linux") == 0);
  Send(*state, SetUpBytes(state->modes));
  ReadSize(*state);
  if (options.orderlySignals) {
    sigset_t terminating;
    sigemptyset(&terminating);
    AddTerminatingSignals(terminating);
    state->signalFd = ::signalfd(-1, &terminating, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(std::move(state)));
}

}  // namespace tessel::console
