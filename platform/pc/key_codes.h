// The keys of a US PC keyboard by make code, and the scan-code sequences that pressing a key
// (with Shift, Ctrl or Alt held) sends. Shared by the frontends, which turn host input into
// these sequences, and by tests, which script them.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

// Make codes of scan code set 1. The grey keys (arrows, Ins, Del, Home, End, PgUp, PgDn of
// the separate pad) share the make codes of the numeric pad and are sent after E0h.
constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kScanTab = 0x0F;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanCtrl = 0x1D;
constexpr uint8_t kScanLeftShift = 0x2A;
constexpr uint8_t kScanC = 0x2E;  // with Ctrl the break, as Ctrl-C
constexpr uint8_t kScanRightShift = 0x36;
constexpr uint8_t kScanAlt = 0x38;
constexpr uint8_t kScanSpace = 0x39;
constexpr uint8_t kScanF1 = 0x3B;          // F1..F10 are 3Bh..44h
constexpr uint8_t kScanScrollLock = 0x46;  // with Ctrl Break (Pause sends it after E0h)
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPgDn = 0x51;
constexpr uint8_t kScanIns = 0x52;
constexpr uint8_t kScanDel = 0x53;
constexpr uint8_t kScanF11 = 0x57;
constexpr uint8_t kScanF12 = 0x58;
// The locks and the keys of the numeric pad that have no grey twin. The pad's "/" and Enter
// are "/" (35h) and Enter sent after E0h.
constexpr uint8_t kScanSlash = 0x35;
constexpr uint8_t kScanPadStar = 0x37;
constexpr uint8_t kScanCapsLock = 0x3A;
constexpr uint8_t kScanNumLock = 0x45;
constexpr uint8_t kScanPadMinus = 0x4A;
constexpr uint8_t kScanPad5 = 0x4C;
constexpr uint8_t kScanPadPlus = 0x4E;

// Modifier bits for KeyPress.
constexpr uint8_t kModShift = 0x01;
constexpr uint8_t kModCtrl = 0x02;
constexpr uint8_t kModAlt = 0x04;

// A key as the user presses it: a make code, whether it is a grey key, and the modifiers
// held around it.
struct KeyPress {
  uint8_t make;
  bool grey = false;
  uint8_t mods = 0;
};

// The key and Shift state that type a CP437 character on a US keyboard (letters, digits,
// punctuation, space, Enter 0Dh, Tab 09h, Backspace 08h, Esc 1Bh, Ctrl+letter for 01h..1Ah).
// Returns false for a character that has no key; such a character can still be delivered
// with PostCharacter.
bool KeyForCharacter(uint8_t character, KeyPress* key);

// The whole sequence: modifier makes, the key's make, its break, the modifier breaks.
std::vector<uint8_t> ScanCodesFor(const KeyPress& key);

// Delivers a character that has no key on the US keyboard (a CP437 glyph typed as UTF-8):
// the keystroke goes into the BIOS key buffer with scan code 0, as the Alt+keypad entry
// of the BIOS would put it there.
void PostCharacter(uint8_t character);

}  // namespace pc
