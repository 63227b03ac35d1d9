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
}

InterruptAsBreak::~InterruptAsBreak() {
  sigaction(SIGINT, &previous_, nullptr);
}

}  // namespace pc
