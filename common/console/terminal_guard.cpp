#include "common/console/terminal_guard.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "common/console/write_all.h"
#include "common/terminating_signals.h"

namespace tessel::console::guard {
namespace {

constexpr std::size_t kMaxRestore = 256;

// Every signal that would end the process: from outside (kill, timers,
// limits) or from a fault of the program.
sigset_t RestoreSignals() {
  sigset_t set;
  sigemptyset(&set);
  AddTerminatingSignals(set);
  AddFaultSignals(set);
  return set;
}

struct Held {
  bool taken = false;
  int fd = -1;     // the terminal whose mode is saved
  int outFd = -1;  // where the restore bytes go
  termios saved{};
  termios rawMode{};
  char restore[kMaxRestore] = {};
  std::size_t restoreLength = 0;
  char setUp[kMaxRestore] = {};
  std::size_t setUpLength = 0;
  volatile sig_atomic_t raw = 0;  // the terminal is in our mode now
  int resizePipe[2] = {-1, -1};
  sigset_t handled{};                 // the signals whose handlers are ours
  struct sigaction previous[NSIG] = {};  // by signal number
  struct sigaction previousPipe = {};
  struct sigaction previousWinch = {};
  struct sigaction previousStop = {};
  bool exitHookSet = false;
};

Held& held() {
  static Held h;
  return h;
}

// Async-signal-safe: only write, tcsetattr and flag changes.
void GiveBack() {
  Held& h = held();
  if (!h.raw) return;
  h.raw = 0;
  WriteAll(h.outFd, h.restore, h.restoreLength);
  ::tcsetattr(h.fd, TCSADRAIN, &h.saved);
}

void OnFatalSignal(int sig) {
  GiveBack();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);  // delivered with the default action once this returns
}

// A write to a pipe whose reader is gone (a spooler that died) fails with
// EPIPE and is reported as a write error; it never ends the program. A
// handler that does nothing, rather than ignoring the signal, so that the
// commands the program starts (the shell, a spooler) get the usual
// SIGPIPE: an exec resets caught signals to their default.
void OnBrokenPipe(int) {}

void AskForRepaint() {
  char b = 'w';
  ssize_t ignored = ::write(held().resizePipe[1], &b, 1);
  (void)ignored;
}

void OnResize(int) {
  int saved = errno;
  AskForRepaint();
  errno = saved;
}

void SetHandler(int sig, void (*handler)(int), struct sigaction* previous) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(sig, &sa, previous);
}

// A stop from outside (kill -TSTP; Ctrl+Z itself is a key): the terminal
// is given back while stopped and taken again, repainted, on continuing.
void OnStop(int sig) {
  int saved = errno;
  Held& h = held();
  bool wasRaw = h.raw != 0;
  GiveBack();
  SetHandler(sig, SIG_DFL, nullptr);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(sig);  // stops here until SIGCONT
  SetHandler(sig, OnStop, nullptr);
  if (wasRaw) {
    ::tcsetattr(h.fd, TCSAFLUSH, &h.rawMode);
    WriteAll(h.outFd, h.setUp, h.setUpLength);
    h.raw = 1;
    AskForRepaint();
  }
  errno = saved;
}

void AtExit() { GiveBack(); }

bool MakePipe(int fds[2]) {
  if (::pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    ::fcntl(fds[i], F_SETFL, ::fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    ::fcntl(fds[i], F_SETFD, FD_CLOEXEC);
  }
  return true;
}

}  // namespace

bool Take(int inFd, int outFd, const std::string& setUpBytes, const std::string& restoreBytes) {
  Held& h = held();
  if (h.taken || restoreBytes.size() > kMaxRestore || setUpBytes.size() > kMaxRestore ||
      !::isatty(inFd))
    return false;
  if (::tcgetattr(inFd, &h.saved) != 0) return false;
  if (!MakePipe(h.resizePipe)) return false;
  h.fd = inFd;
  h.outFd = outFd;
  std::memcpy(h.restore, restoreBytes.data(), restoreBytes.size());
  h.restoreLength = restoreBytes.size();
  std::memcpy(h.setUp, setUpBytes.data(), setUpBytes.size());
  h.setUpLength = setUpBytes.size();
  h.taken = true;

  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  h.handled = RestoreSignals();
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&h.handled, sig) == 1) ::sigaction(sig, &sa, &h.previous[sig]);
  SetHandler(SIGPIPE, OnBrokenPipe, &h.previousPipe);
  SetHandler(SIGWINCH, OnResize, &h.previousWinch);
  SetHandler(SIGTSTP, OnStop, &h.previousStop);
  if (!h.exitHookSet) h.exitHookSet = std::atexit(AtExit) == 0;
  return true;
}

bool EnterRawMode() {
  Held& h = held();
  if (!h.taken) return false;
  termios raw = h.saved;
  raw.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~tcflag_t(OPOST);
  raw.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~tcflag_t(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  h.rawMode = raw;
  if (::tcsetattr(h.fd, TCSAFLUSH, &raw) != 0) return false;
  h.raw = 1;
  return true;
}

void Suspend() { GiveBack(); }

void Release() {
  Held& h = held();
  if (!h.taken) return;
  GiveBack();
  for (int sig = 1; sig < NSIG; ++sig)
    if (sigismember(&h.handled, sig) == 1) ::sigaction(sig, &h.previous[sig], nullptr);
  ::sigaction(SIGPIPE, &h.previousPipe, nullptr);
  ::sigaction(SIGWINCH, &h.previousWinch, nullptr);
  ::sigaction(SIGTSTP, &h.previousStop, nullptr);
  ::close(h.resizePipe[0]);
  ::close(h.resizePipe[1]);
  h.resizePipe[0] = h.resizePipe[1] = -1;
  h.taken = false;
}

int ResizeFd() { return held().resizePipe[0]; }

void DrainResize() {
  char buf[64];
  while (::read(held().resizePipe[0], buf, sizeof buf) > 0) {
  }
}

}  // namespace tessel::console::guard
