// The keys of line input made of the terminal's key records, as a PC's keyboard BIOS types
// them: the character a key types with Shift, Ctrl or Alt held (Alt first, then Ctrl, then
// Shift), the Left arrow, the break, and every other key as one the prompt ignores.
#pragma once

#include "platform/line_console/stdio_console.h"
#include "platform/tty/key_event.h"

namespace pc {

struct LineInput {
  enum Kind {
    kKey,      // `key`
    kBreak,    // Ctrl+C, with Alt held or not: the break flag, and no key
    kNothing,  // a release, or a character the code page does not have
  };
  Kind kind;
  StdKey key = {StdKey::kIgnored};
};

// Left is the Left arrow alone or with Shift (with Ctrl or Alt it is a key of its own on the
// PC); a character outside ASCII is its CP437 code; every key without a character of its own
// (the other arrows, function keys, Alt with a key) is kIgnored.
LineInput LineKeyOf(const term::KeyEvent& key);

}  // namespace pc
