// The user's break: the one flag that Ctrl-Break, Ctrl-C and the host's interrupt signal
// set, shared by the virtual PC's console and the host's byte streams, so that a filter on
// standard input and output can be cut short without linking the machine.
#pragma once

#include <signal.h>

#include <csignal>

namespace pc {

// Set by a break, tested (and, on the PC, cleared) where the program reads keys, writes to
// the console or waits on a stream. A signal handler may store it at any moment, so it is
// of the one type a handler may write.
extern volatile sig_atomic_t breakPending;
constexpr sig_atomic_t kNoBreak = 0;  // the flag at power-on and after a break was taken

// A user break (Ctrl-Break, an interrupt signal from the host): only stores the flag, so a
// signal handler may call it.
void RequestBreak();

// Takes the host's interrupt signal (Ctrl-C at a terminal) as a break while it lives, in
// place of its default end, so that a wait on a stream (ReadStandardInput) can end and the
// program end with its own status for a break; the signal's former action comes back after.
// An ignored signal stays ignored.
class InterruptAsBreak {
 public:
  InterruptAsBreak();
  ~InterruptAsBreak();
  InterruptAsBreak(const InterruptAsBreak&) = delete;
  InterruptAsBreak& operator=(const InterruptAsBreak&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace pc
