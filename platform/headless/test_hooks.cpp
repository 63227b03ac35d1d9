// The test hooks (see test_hooks.h): each sets its seam.
#include "platform/headless/test_hooks.h"

namespace pc {

void SetStepBeforeRename(SaveStep step) {
  saveSeams.stepBeforeRename = step;
}

void SetStepBeforeExchange(SaveStep step) {
  saveSeams.stepBeforeExchange = step;
}

void SetSaveFault(SaveCall call, int hostError) {
  saveSeams.faults[static_cast<int>(call)] = hostError;
}

void SetSaveClockAhead(int seconds) {
  saveSeams.clockAheadSeconds = seconds;
}

void SetLockWait(int ms) {
  saveSeams.lockWaitMs = ms;
}

}  // namespace pc
