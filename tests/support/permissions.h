// Runs a check where permission bits are enforced. An ordinary user runs
// it directly; root (who writes through any permission bits) runs it in a
// child process that has become the user "nobody", so the check still
// means something in CI.
#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tessel::testing {

inline constexpr uid_t kNobody = 65534;

inline ::testing::AssertionResult WithPermissionsEnforced(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return ::testing::AssertionSuccess();
  }
  pid_t child = ::fork();
  if (child < 0) return ::testing::AssertionFailure() << "fork failed";
  if (child == 0) {
    bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
    if (!dropped) ::_exit(3);
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) return ::testing::AssertionFailure() << "the unprivileged check crashed";
  switch (WEXITSTATUS(status)) {
    case 0: return ::testing::AssertionSuccess();
    case 3: return ::testing::AssertionFailure() << "could not become the user nobody";
    default: return ::testing::AssertionFailure() << "the check failed as the user nobody (see above)";
  }
}

}  // namespace tessel::testing
