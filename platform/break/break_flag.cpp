// The break flag's one definition.
#include "platform/break/break_flag.h"

namespace pc {

volatile sig_atomic_t breakPending = kNoBreak;

void RequestBreak() {
  breakPending = true;
}

}  // namespace pc
