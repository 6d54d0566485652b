#include "tessel/print/printer_device.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "common/safe_writer.h"
#include "common/terminating_signals.h"

extern char** environ;

namespace tessel::print {
namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

constexpr int kPauseMs = 50;
// What is kept of a spooler's standard error, and of it in the log.
constexpr std::size_t kErrorTailBytes = 4096;
constexpr int kLogLines = 20;
// How long a spooler has after SIGTERM before SIGKILL.
constexpr std::chrono::milliseconds kStopGrace{1000};

// One write of as much as the output takes now; with `holdSigpipe` a
// closed reader gives EPIPE instead of killing the program: SIGPIPE is
// blocked around the write and a SIGPIPE raised by it is taken back before
// the mask is restored.
ssize_t WriteSome(dosfile::FileOps& ops, int fd, const char* bytes, std::size_t length, bool holdSigpipe) {
  sigset_t pipeSet, previous;
  bool pendingBefore = false;
  if (holdSigpipe) {
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet, &previous);
    sigset_t pending;
    sigpending(&pending);
    pendingBefore = sigismember(&pending, SIGPIPE) == 1;
  }
  ssize_t written;
  do written = ops.Write(fd, bytes, length);
  while (written < 0 && errno == EINTR);
  const int error = errno;
  if (holdSigpipe) {
    if (written < 0 && error == EPIPE && !pendingBefore) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipeSet, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  errno = error;
  return written;
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The last whole lines of `tail` (at most kLogLines), each ending in LF.
std::string LastLines(std::string_view tail, bool cut) {
  // A tail cut from a longer output starts inside a line: that part goes.
  if (cut) {
    const std::size_t first = tail.find('\n');
    tail = first == std::string_view::npos ? std::string_view() : tail.substr(first + 1);
  }
  std::size_t start = tail.size();
  if (start > 0 && tail.back() == '\n') --start;  // the last line's end
  for (int lines = 1;; ++lines) {
    const std::size_t end = start == 0 ? std::string_view::npos : tail.rfind('\n', start - 1);
    if (end == std::string_view::npos) {
      start = 0;
      break;
    }
    start = lines == kLogLines ? end + 1 : end;
    if (lines == kLogLines) break;
  }
  std::string text(tail.substr(start));
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

std::string Describe(const PrinterTarget& target) {
  return target.spooler ? "|" + target.command : target.path;
}

}  // namespace

std::vector<std::string> SpoolerArgv(std::string_view command) {
  // The characters that mean something to the shell beyond separating
  // words: with any of them the shell runs the command.
  constexpr std::string_view kShellSyntax = "|&;<>()$`\\\"'*?[]#~=%{}!\n";
  std::vector<std::string> words;
  if (command.find_first_of(kShellSyntax) != std::string_view::npos) {
    if (command.find_first_not_of(" \t") != std::string_view::npos) words = {"/bin/sh", "-c", std::string(command)};
    return words;
  }
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && IsBlank(command[i])) ++i;
    const std::size_t start = i;
    while (i < command.size() && !IsBlank(command[i])) ++i;
    if (i > start) words.emplace_back(command.substr(start, i - start));
  }
  return words;
}

PrinterTarget ParsePrinterTarget(std::string_view value, const std::string& directory) {
  PrinterTarget target;
  if (!value.empty() && value.front() == '|') {
    target.spooler = true;
    target.command = std::string(value.substr(1));
    target.argv = SpoolerArgv(value.substr(1));
    if (target.argv.empty()) target.problem = "no spooler command";
    return target;
  }
  fs::path path(value.empty() ? std::string_view(kDefaultPrinter) : value);
  if (path.is_relative()) path = fs::path(directory) / path;
  target.path = path.lexically_normal().string();
  return target;
}

bool UnderDev(const std::string& path) {
  const auto beneath = [](const std::string& p) { return p == "/dev" || p.rfind("/dev/", 0) == 0; };
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  return beneath(fs::path(path).lexically_normal().string()) || (!error && beneath(resolved.string()));
}

PrinterDevice::PrinterDevice(dosfile::FileOps& ops) : ops_(ops) { target_ = ParsePrinterTarget("", "/"); }

PrinterDevice::~PrinterDevice() {
  CloseOutput();
  if (child_ > 0) StopSpooler();
  CloseErrors();
}

void PrinterDevice::SetTarget(std::string_view value, const std::string& directory) {
  CloseOutput();
  if (child_ > 0) ReapSpooler();
  target_ = ParsePrinterTarget(value, directory);
  directory_ = directory;
  jobFailed_ = false;
}

void PrinterDevice::Open() {
  if (jobFailed_) throw PrinterError{EIO, Describe(target_) + ": the job already failed"};
  if (fd_ >= 0) return;
  if (!target_.problem.empty()) Fail(EINVAL, target_.problem);
  if (target_.spooler) {
    StartSpooler();
  } else {
    OpenPath();
  }
}

void PrinterDevice::OpenPath() {
  // Without blocking: a named pipe without a reader, or a device that does
  // not answer, must not hold the program; writes then wait for it in
  // steps that can be given up.
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // A missing device is a missing printer, never a new plain file in /dev.
  if (!UnderDev(target_.path)) flags |= O_CREAT;
  const int fd = ops_.Open(target_.path, flags, 0666);
  if (fd < 0) Fail(errno, "open");
  fd_ = fd;
  // Only a pipe (a named one here) can raise SIGPIPE; one that cannot be
  // told is taken for a pipe, as that only holds SIGPIPE back.
  struct stat info {};
  pipeLike_ = ops_.Fstat(fd_, &info) != 0 || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

void PrinterDevice::StartSpooler() {
  int fds[2], errors[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) Fail(errno, "pipe");
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    Fail(error, "pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  // Nothing else of this program's (the terminal, the card file) goes
  // with it.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // The spooler starts with every signal at its default and none blocked,
  // whatever this program ignores or holds back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // A process group of its own, so that stopping it reaches what it
  // started (the commands of a shell pipeline).
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::vector<char*> argv;
  for (std::string& word : target_.argv) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  ::close(errors[1]);
  errorTail_.clear();
  if (error != 0) {
    ::close(fds[1]);
    ::close(errors[0]);
    WriteLog(std::string("start: ") + std::strerror(error));
    Fail(error, "start");
  }
  child_ = pid;
  fd_ = fds[1];
  errorFd_ = errors[0];
  SetNonBlocking(fd_);
  SetNonBlocking(errorFd_);
  pipeLike_ = true;
}

int PrinterDevice::WriteOut(std::string_view bytes) {
  std::optional<DeferTerminatingSignals> waiting;
  std::chrono::steady_clock::time_point since{};
  while (!bytes.empty()) {
    const ssize_t written = WriteSome(ops_, fd_, bytes.data(), bytes.size(), pipeLike_);
    if (written > 0) {
      bytes.remove_prefix(std::size_t(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    if (written == 0) return EIO;
    // The output takes no more for now: a wait that can be given up.
    if (!waiting) {
      waiting.emplace();
      since = std::chrono::steady_clock::now();
    }
    if (!Pause(fd_, POLLOUT, since)) {
      if (child_ > 0) StopSpooler();
      return ETIMEDOUT;
    }
  }
  return 0;
}

bool PrinterDevice::Pause(int fd, short events, std::chrono::steady_clock::time_point since) {
  pollfd fds[2] = {{fd, events, 0}, {errorFd_, POLLIN, 0}};
  pollfd* first = fd >= 0 ? &fds[0] : &fds[1];
  const nfds_t count = nfds_t((fd >= 0 ? 1 : 0) + (errorFd_ >= 0 ? 1 : 0));
  if (count > 0) {
    ::poll(first, count, kPauseMs);
  } else {
    ::poll(nullptr, 0, kPauseMs);
  }
  ReadErrors();
  if (const int sig = TakePendingTerminatingSignal(); sig != 0) {
    if (child_ > 0) StopSpooler();
    CloseOutput();
    throw TerminatingSignal{sig};
  }
  if (!waitCheck_) return true;
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
  try {
    return waitCheck_(waited);
  } catch (const TerminatingSignal&) {
    // Taken while the check read a key: the spooler goes all the same.
    if (child_ > 0) StopSpooler();
    CloseOutput();
    throw;
  }
}

void PrinterDevice::ReadErrors() {
  if (errorFd_ < 0) return;
  char piece[4096];
  for (;;) {
    const ssize_t got = ::read(errorFd_, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    // At its end (the spooler closed it) it is closed here too, so that a
    // wait never wakes for it again.
    if (got == 0) CloseErrors();
    if (got <= 0) return;
    errorTail_.append(piece, std::size_t(got));
    if (errorTail_.size() > 2 * kErrorTailBytes) errorTail_.erase(0, errorTail_.size() - kErrorTailBytes);
  }
}

void PrinterDevice::CloseErrors() {
  if (errorFd_ >= 0) ::close(errorFd_);
  errorFd_ = -1;
}

void PrinterDevice::StopSpooler() {
  if (child_ <= 0) return;
  ::kill(-child_, SIGTERM);
  const auto since = std::chrono::steady_clock::now();
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(child_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - since < kStopGrace) {
    ::poll(nullptr, 0, 20);
    ReadErrors();
  }
  if (done == 0) {
    ::kill(-child_, SIGKILL);
    do done = ::waitpid(child_, &status, 0);
    while (done < 0 && errno == EINTR);
  }
  // What else of its group is left goes too.
  ::kill(-child_, SIGKILL);
  child_ = 0;
  ReadErrors();
  CloseErrors();
  WriteLog("stopped: it did not end");
}

void PrinterDevice::WriteLog(const std::string& failure) {
  if (directory_.empty()) return;
  char when[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) != nullptr) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
  std::string text = std::string(when) + " tessel: spooler " + Describe(target_) + ": " + failure + "\n";
  const bool cut = errorTail_.size() > kErrorTailBytes;
  const std::string_view tail =
      cut ? std::string_view(errorTail_).substr(errorTail_.size() - kErrorTailBytes) : std::string_view(errorTail_);
  const std::string lines = LastLines(tail, cut);
  text += lines.empty() ? "(nothing on its standard error)\n" : "Its last lines of standard error:\n" + lines;
  // The log is a help to the user, never a reason for the job to fail.
  dosfile::ReplaceFile(directory_ + "/" + kPrintLogName, text, "Log", ops_);
}

void PrinterDevice::Send(std::string_view bytes) {
  Open();
  if (bytes.empty()) return;
  const int error = WriteOut(bytes);
  if (error == ETIMEDOUT) Fail(0, "write: no answer, given up");
  if (error != 0) Fail(error, "write");
}

void PrinterDevice::EndJob() {
  const bool reported = jobFailed_;
  jobFailed_ = false;
  if (!target_.spooler) return;
  CloseOutput();
  if (child_ <= 0) return;
  const std::string failure = ReapSpooler();
  if (!failure.empty() && !reported) throw PrinterError{0, Describe(target_) + ": " + failure};
}

void PrinterDevice::CloseOutput() {
  // A close's failure is not told: a path stays open from job to job and
  // is closed only when the target changes, a job fails or the program
  // ends, and each byte was handed on as it was written.
  if (fd_ >= 0) ops_.Close(fd_);
  fd_ = -1;
}

std::string PrinterDevice::ReapSpooler() {
  int status = 0;
  pid_t done = 0;
  int error = 0;
  {
    const DeferTerminatingSignals waiting;
    const auto since = std::chrono::steady_clock::now();
    for (;;) {
      done = ::waitpid(child_, &status, WNOHANG);
      error = errno;
      if (done != 0 && !(done < 0 && error == EINTR)) break;
      if (!Pause(-1, 0, since)) {
        StopSpooler();
        return "stopped: it did not end";
      }
    }
  }
  child_ = 0;
  ReadErrors();
  CloseErrors();
  std::string failure;
  if (done < 0) {
    failure = std::string("wait: ") + std::strerror(error);
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return "";
  } else if (WIFEXITED(status)) {
    failure = "exit status " + std::to_string(WEXITSTATUS(status));
  } else if (WIFSIGNALED(status)) {
    failure = std::string("killed by signal ") + std::to_string(WTERMSIG(status));
  } else {
    failure = "ended abnormally";
  }
  WriteLog(failure);
  return failure;
}

void PrinterDevice::Fail(int error, const std::string& what) {
  jobFailed_ = true;
  CloseOutput();
  throw PrinterError{error, Describe(target_) + ": " + what + (error != 0 ? std::string(": ") + std::strerror(error) : "")};
}

}  // namespace tessel::print
