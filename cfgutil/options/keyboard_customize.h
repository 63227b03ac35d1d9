// The keyboard customize editor: the make codes that the editor takes as CTRL-UP and
// CTRL-DOWN, learnt from the keys the user presses, then tried out.
#pragma once

namespace cfg {

// Main menu line 4, "Keyboard customize".
void KeyboardScreen();

}  // namespace cfg
