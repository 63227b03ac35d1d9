// The keyboard BIOS's translation of make codes into keystrokes for the standard US
// layout: one row per key, with its keystroke plain, with Shift, with Ctrl and with Alt.
#pragma once

#include <cstdint>

namespace pc {

// A keystroke as the BIOS stores it in its buffer: scan (or extended) code in the high
// byte, character in the low byte. 0000h marks a combination the BIOS ignores.
struct BiosKeyRow {
  uint16_t plain, shift, ctrl, alt;
};

// Rows by make code 00h..58h (scan code set 1, the keys without E0h prefix). Modifier and
// lock keys have empty rows; the BIOS keeps them as flags instead.
const BiosKeyRow& MainKeyRow(uint8_t make);

// The grey keys that arrive after E0h: the separate cursor pad, the keypad's Enter and "/".
// Returns null for a code that is no grey key (the E0h forms of Ctrl and Alt are modifiers,
// and the E0h 2Ah / E0h 36h "fake shifts" of some keyboards carry no key).
const BiosKeyRow* GreyKeyRow(uint8_t make);

}  // namespace pc
