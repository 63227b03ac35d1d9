// The keyboard interrupt hooks: handlers chained in front of the interrupt 9 handler found
// at the start of the menu phase, which watch raw scan codes and report them in keyEvent.
#pragma once

#include <cstdint>

#include "platform/pc/keyboard.h"

namespace cfg {

// Written at interrupt time, read and cleared by the program; 0 = nothing new.
extern volatile uint8_t keyEvent;
constexpr uint8_t kNoKeyEvent = 0;  // its value at the start and once the program took it
constexpr uint8_t kCtrlUpEvent = 0xA0;
constexpr uint8_t kCtrlDownEvent = 0xA4;

// With Ctrl held, the make code in the caller's ctrl-up byte reports kCtrlUpEvent and the
// one in its ctrl-down byte kCtrlDownEvent; then the previous handler gets the key. The
// bytes are read at every key, so a caller that changes them is heard at once.
void CtrlArrowHook();
// Reports the make code of every key pressed (releases ignored); then the previous handler.
void ScanCodeHook();

// Saves the interrupt 9 vector and installs CtrlArrowHook, watching the make codes that the
// two bytes hold (they must outlive the hooks); registers RemoveKeyboardHooks as an exit
// procedure, so every way out of the program puts the vector back.
void InstallKeyboardHooks(const uint8_t* ctrlUpScan, const uint8_t* ctrlDownScan);
// Installs CtrlArrowHook or ScanCodeHook; the saved vector stays.
void SelectHook(pc::InterruptHandler hook);
// Puts the saved vector back. Does nothing when no vector is saved, so running it again
// (the menu phase's end, then the exit procedure) is harmless.
void RemoveKeyboardHooks();

// Forgets the saved vector and the watched codes without touching interrupt 9, and clears
// keyEvent (for ResetScreenLibrary).
void ForgetKeyboardHooks();

}  // namespace cfg
