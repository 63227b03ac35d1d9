// The keyboard BIOS's waiting read (interrupt 16h, function 10h), with which tests take what
// the BIOS handler put into the key buffer. The programs read keys through the console.
#pragma once

#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"

namespace pc {

// Waits for a keystroke one poll point at a time; the E0h of a grey key comes back as 00h.
// With no frontend attached and no event pending nothing can arrive: an empty keystroke.
inline Keystroke BiosReadKey() {
  PollPoint(KeyBufferEmpty() ? kBlockingWaitMs : 0);
  while (KeyBufferEmpty()) {
    if (CurrentFrontend() == nullptr && !HardwareEventsPending()) return {0, 0};
    PollPoint(kBlockingWaitMs);
  }
  return TakeKeystroke();
}

}  // namespace pc
