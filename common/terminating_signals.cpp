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

DeferTerminatingSignals::DeferTerminatingSignals() {
  sigset_t hold;
  sigemptyset(&hold);
  AddTerminatingSignals(hold);
  // The programs have one thread; sigprocmask is pthread_sigmask there.
  ::sigprocmask(SIG_BLOCK, &hold, &previous_);
}

DeferTerminatingSignals::~DeferTerminatingSignals() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace tessel
