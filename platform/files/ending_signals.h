// The signals that end a program by their default action and that it may catch or hold
// back, as one table: a save holds them all while it runs, so that none of them can stop
// it half way and leave a temporary file. The faults that the processor raises in the
// program itself are a table of their own: held, the kernel delivers them all the same, by
// their default action and past any handler, so a save catches them instead
// (fault_cleanup.h). SIGKILL and SIGSTOP cannot be caught or held by anyone.
#pragma once

#include <signal.h>

namespace pc {

constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,   SIGUSR1, SIGUSR2, SIGPIPE,
    SIGALRM, SIGXCPU, SIGXFSZ,   SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
    SIGABRT, SIGSTKFLT,
};

// A bad address, a bus error, a bad system call, an arithmetic fault, an illegal
// instruction and a trap; another program may send any of them too.
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGSYS, SIGFPE, SIGILL, SIGTRAP};

// The table and the real-time signals, which end a program by default too; their range
// is known only at run time (the C library keeps the lowest for itself).
inline sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

// Holds every ending signal while it lives; those that came meanwhile act when it ends.
class HoldEndingSignals {
 public:
  HoldEndingSignals() {
    const sigset_t held = EndingSignalSet();
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~HoldEndingSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  HoldEndingSignals(const HoldEndingSignals&) = delete;
  HoldEndingSignals& operator=(const HoldEndingSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace pc
