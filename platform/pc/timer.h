// The speaker and the clock: a tone of n Hz, silence, a delay of n milliseconds, and a
// millisecond counter. Delays are poll points of the keyboard (see keyboard.h).
#pragma once

#include <cstdint>

namespace pc {

void Sound(int hz);
void NoSound();
void Delay(int milliseconds);
uint64_t Millis();

}  // namespace pc
