// Runs a piece of a test in a child process, so that the test can watch a
// signal end it (or kill it) and then look at what it left on disk.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tessel::testing {

// The child's wait status: the body ran and the child ended with status 0,
// or a signal ended it. With `killAfterMicroseconds` the child is killed
// (SIGKILL) that long after it started, if it still runs. No core file is
// written.
inline int RunInChild(const std::function<void()>& body, long killAfterMicroseconds = -1) {
  const pid_t child = ::fork();
  if (child == 0) {
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    body();
    ::_exit(0);
  }
  int status = 0;
  if (child > 0 && killAfterMicroseconds >= 0) {
    ::usleep(useconds_t(killAfterMicroseconds));
    ::kill(child, SIGKILL);
  }
  if (child > 0) {
    while (::waitpid(child, &status, 0) < 0) {
    }
  }
  return status;
}

}  // namespace tessel::testing
