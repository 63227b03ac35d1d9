// The speaker and the clock, handed to the frontend. A delay is a poll point, so keys
// typed while the program pauses reach interrupt 9 in order.
#include "platform/pc/timer.h"

#include "platform/pc/machine.h"

namespace pc {

void Sound(int hz) {
  if (Frontend* frontend = CurrentFrontend(); frontend != nullptr) frontend->Tone(hz > 0 ? hz : 0);
}

void NoSound() {
  Sound(0);
}

void Delay(int milliseconds) {
  NoteProgramMoved();
  DeliverHardwareEvent();
  Frontend* frontend = CurrentFrontend();
  if (frontend != nullptr && milliseconds > 0) frontend->Sleep(milliseconds);
}

uint64_t Millis() {
  NoteProgramMoved();
  Frontend* frontend = CurrentFrontend();
  return frontend != nullptr ? frontend->Millis() : 0;
}

}  // namespace pc
