// Key records as the PC's keyboard receives them: the make code of each key of the
// terminal's vocabulary, and the scan codes a record sends (the one place scan codes are
// made of host keys).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/tty/key_event.h"

namespace pc::term {

// A record on the PC: the key with its make code (grey: sent after E0h) and every modifier
// around it (pc::kModShift..., those the character needs included), or a character that no
// key of the US keyboard types.
struct PcKey {
  bool isKey = false;
  uint8_t make = 0;
  bool grey = false;
  uint8_t mods = 0;
  uint8_t character = 0;  // !isKey: the CP437 character for PostCharacter; 0 for none
};
// A character the code page has no glyph for gives neither key nor character.
PcKey PcKeyOf(const KeyEvent& event);

// What a record sends to the keyboard: a whole key its modifier makes, make, break and
// modifier breaks, the breaks from `releases` on; a press its make, a release its break (the
// modifier keys report themselves). Empty for a record without a key.
struct ScanCodes {
  std::vector<uint8_t> codes;
  std::size_t releases = 0;  // codes.size() when none
};
ScanCodes ScanCodesOf(const KeyEvent& event, const PcKey& key);

}  // namespace pc::term
