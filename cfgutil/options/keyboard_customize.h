// The keyboard customize editor: the make codes that the editor takes as CTRL-UP and
// CTRL-DOWN, learnt from the keys the user presses, then tried out.
#pragma once

#include <cstdint>

namespace cfg {

// Explains the keys, captures the two make codes while Ctrl is held, stores them in the
// area and lets the user try them until Enter; Esc at its first prompt leaves the codes as
// they were.
void KeyboardScreen();

// Whether the capture can learn this code for CTRL-UP or CTRL-DOWN: a make code (01h..7Fh)
// that is no shift key's. The two codes must differ besides.
bool CanLearnScanCode(uint8_t code);

}  // namespace cfg
