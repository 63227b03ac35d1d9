// The break flag's one definition, and the interrupt signal taken as a break.
#include "platform/break/break_flag.h"

namespace pc {

volatile sig_atomic_t breakPending = kNoBreak;

void RequestBreak() {
  breakPending = true;
}

namespace {
void OnInterrupt(int) {
  RequestBreak();
}
}  // namespace

InterruptAsBreak::InterruptAsBreak() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previous_);
  // A program started with interrupts ignored (behind nohup, in the background of a shell
  // without job control) keeps ignoring them.
  if (previous_.sa_handler == SIG_IGN) sigaction(SIGINT, &previous_, nullptr);
}

InterruptAsBreak::~InterruptAsBreak() {
  sigaction(SIGINT, &previous_, nullptr);
}

}  // namespace pc
