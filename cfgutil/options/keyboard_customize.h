// The keyboard customize editor: the make codes that the editor takes as CTRL-UP and
// CTRL-DOWN, learnt from the keys the user presses, then tried out.
#pragma once

namespace cfg {

// Explains the keys, captures the two make codes while Ctrl is held, stores them in the
// area and lets the user try them until Enter; Esc at its first prompt leaves the codes as
// they were.
void KeyboardScreen();

}  // namespace cfg
