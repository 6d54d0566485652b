/*
 * Fills the signal sets and blocks the terminating one for the life of a DeferTerminatingSignals,
 * during which TakePendingTerminatingSignal can collect a signal that has arrived.
 */
#include "common/terminating_signals.h"

#include <initializer_list>

namespace tessel {

void AddTerminatingSignals(sigset_t& set) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                  SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT})
    sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
}

void AddFaultSignals(sigset_t& set) {
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) sigaddset(&set, sig);
}

int TakePendingTerminatingSignal() {
  sigset_t pending, terminating;
  sigemptyset(&terminating);
  AddTerminatingSignals(terminating);
  if (::sigpending(&pending) != 0) return 0;
  // With several pending, the lowest number is taken first, one for each call.
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&pending, sig) != 1 || sigismember(&terminating, sig) != 1) continue;
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    const timespec now{0, 0};
    // The zero timeout makes this consume the signal without waiting for one.
    if (::sigtimedwait(&one, nullptr, &now) == sig) return sig;
  }
  return 0;
}

DeferTerminatingSignals::DeferTerminatingSignals() {
  sigset_t hold;
  sigemptyset(&hold);
  AddTerminatingSignals(hold);
  // The programs have one thread; sigprocmask is pthread_sigmask there.
  ::sigprocmask(SIG_BLOCK, &hold, &previous_);
}

// Puts back the saved mask instead of unblocking, so an inner object leaves the signals held for
// the outer one.
DeferTerminatingSignals::~DeferTerminatingSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace tessel
