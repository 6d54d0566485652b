#include "tessel/print/printer_device.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/console/write_all.h"

extern char** environ;

namespace tessel::print {
namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Writes everything; 0 or the errno of the failure. With `holdSigpipe` a
// closed reader gives EPIPE instead of killing the program: SIGPIPE is
// blocked around the write and a SIGPIPE raised by it is taken back before
// the mask is restored.
int WriteEverything(int fd, const char* bytes, std::size_t length, bool holdSigpipe) {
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
  const int error = console::WriteAll(fd, bytes, length) ? 0 : errno;
  if (holdSigpipe) {
    if (error == EPIPE && !pendingBefore) {
      const timespec now{0, 0};
      while (sigtimedwait(&pipeSet, nullptr, &now) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  return error;
}

std::string Describe(const PrinterTarget& target) {
  if (!target.spooler) return target.path;
  std::string text = "|";
  for (const std::string& word : target.argv) text += (text.size() > 1 ? " " : "") + word;
  return text;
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

PrinterDevice::PrinterDevice() { target_ = ParsePrinterTarget("", "/"); }

PrinterDevice::~PrinterDevice() {
  CloseOutput();
  if (child_ > 0) ReapSpooler();
}

void PrinterDevice::SetTarget(std::string_view value, const std::string& directory) {
  CloseOutput();
  if (child_ > 0) ReapSpooler();
  target_ = ParsePrinterTarget(value, directory);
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
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
  // A missing device is a missing printer, never a new plain file in /dev.
  if (!UnderDev(target_.path)) flags |= O_CREAT;
  const int fd = ::open(target_.path.c_str(), flags, 0666);
  if (fd < 0) Fail(errno, "open");
  fd_ = fd;
  // Only a pipe (a named one here) can raise SIGPIPE.
  struct stat info {};
  pipeLike_ = ::fstat(fd_, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode));
}

void PrinterDevice::StartSpooler() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) Fail(errno, "pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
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
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> argv;
  for (std::string& word : target_.argv) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  if (error != 0) {
    ::close(fds[1]);
    Fail(error, "start");
  }
  child_ = pid;
  fd_ = fds[1];
  pipeLike_ = true;
}

void PrinterDevice::Send(std::string_view bytes) {
  Open();
  if (bytes.empty()) return;
  const int error = WriteEverything(fd_, bytes.data(), bytes.size(), pipeLike_);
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
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string PrinterDevice::ReapSpooler() {
  int status = 0;
  pid_t done;
  do {
    done = ::waitpid(child_, &status, 0);
  } while (done < 0 && errno == EINTR);
  child_ = 0;
  if (done < 0) return std::string("wait: ") + std::strerror(errno);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + std::to_string(WTERMSIG(status));
  return "ended abnormally";
}

void PrinterDevice::Fail(int error, const std::string& what) {
  jobFailed_ = true;
  CloseOutput();
  throw PrinterError{error, Describe(target_) + ": " + what + (error != 0 ? std::string(": ") + std::strerror(error) : "")};
}

}  // namespace tessel::print
