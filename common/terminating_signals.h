// The signals that end the process by default, and holding them off
// across a step that must not be cut short.
#pragma once
#include <csignal>

namespace tessel {

// Signals whose default action ends the process and that arrive from
// outside (kill, the terminal, timers, limits): SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
// SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT and the real-time signals. SIGPIPE is
// not among them: the programs never let it end them.
void AddTerminatingSignals(sigset_t& set);
// The signals that come from a fault of the program itself (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS). They cannot be held
// off, only handled.
void AddFaultSignals(sigset_t& set);

// While one exists, the terminating signals wait: a signal that arrives
// is acted on (its handler or its default action) once the last one is
// gone, so the step in between finishes or undoes itself first.
class DeferTerminatingSignals {
 public:
  DeferTerminatingSignals();
  ~DeferTerminatingSignals();
  DeferTerminatingSignals(const DeferTerminatingSignals&) = delete;
  DeferTerminatingSignals& operator=(const DeferTerminatingSignals&) = delete;

 private:
  sigset_t previous_;
};

// A terminating signal taken while the program waited with the signals
// held off (for a printer, a spooler): thrown so that the program ends as
// an orderly exit does, then dies of the signal.
struct TerminatingSignal {
  int signal = 0;
};

// While the terminating signals wait: the first one that arrived, taken
// (no longer pending), or 0.
int TakePendingTerminatingSignal();

}  // namespace tessel
