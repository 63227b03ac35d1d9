// The PC keyboard as a DOS program meets it: the controller ports 60h and 61h, the
// interrupt vector table with the keyboard interrupt 9 and its chain, the BIOS shift-flag
// byte and key buffer, and the keyboard BIOS (interrupt 16h).
#pragma once

#include <cstdint>

namespace pc {

constexpr uint16_t kKeyboardDataPort = 0x60;    // scan code of the last keyboard event
constexpr uint16_t kSystemControlPort = 0x61;   // bit 7 acknowledges the keyboard
constexpr uint8_t kBreakBit = 0x80;             // set in a scan code on key release
constexpr uint8_t kExtendedPrefix = 0xE0;       // sent before the codes of the grey keys

uint8_t InPort(uint16_t port);
void OutPort(uint16_t port, uint8_t value);

// An interrupt handler. A program's handler chains to the previous one by calling it.
using InterruptHandler = void (*)();
constexpr uint8_t kKeyboardInterrupt = 0x09;
// DOS interrupt 21h, functions 35h and 25h: get and set an interrupt vector.
InterruptHandler GetIntVec(uint8_t vector);
void SetIntVec(uint8_t vector, InterruptHandler handler);
// The BIOS's own interrupt 9 handler, which the vector holds at power-on: it reads port 60h,
// keeps the shift flags, translates make codes into keystrokes for the key buffer and
// acknowledges the controller.
void BiosKeyboardHandler();

// BIOS data byte 0040:0017h.
constexpr uint8_t kRightShiftHeld = 0x01;
constexpr uint8_t kLeftShiftHeld = 0x02;
constexpr uint8_t kCtrlHeld = 0x04;
constexpr uint8_t kAltHeld = 0x08;
uint8_t& BiosShiftFlags();

// The keystroke interrupt 9 stores for a make code (grey: after E0h) with these shift
// flags held; 0000h for a combination the BIOS ignores or a code that is no key.
uint16_t BiosKeystrokeFor(uint8_t make, bool grey, uint8_t shiftFlags);

// One entry of the BIOS key buffer (16 entries; a full buffer drops the new keystroke).
struct Keystroke {
  uint8_t character;  // ASCII code, 00h for an extended key, E0h for a grey key
  uint8_t scan;       // scan code or extended code
};

// Interrupt 16h. Each of these is a poll point: the next pending hardware event, if any,
// is delivered to interrupt 9 first.
bool BiosKeyWaiting();          // function 11h
uint8_t BiosReadShiftFlags();   // function 02h

// Whether Ctrl with the grey Up and Down arrows reaches the keyboard as those keys with Ctrl
// held. Always so on a PC; a terminal that sends Ctrl+Up as Up says no (see frontend.h).
bool CtrlArrowsDistinct();

// The keyboard controller's side, used by frontends and tests: queue a make or break code
// (with E0h prefixes for grey keys). Codes reach interrupt 9 one at a time, at poll points.
void PostScanCode(uint8_t code);

}  // namespace pc
