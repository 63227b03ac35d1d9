// What the environment says about the terminal: how it draws (colours, charset, erasing in
// the background) and how it sends keys (Ctrl with the arrows apart from the arrows, a
// keypad-transmit mode).
#pragma once

#include "platform/terminal/renderer.h"

namespace pc::term {

// No colour when NO_COLOR is set and not empty, else truecolour from COLORTERM; the charset
// from the locale (the first of LC_ALL, LC_CTYPE and LANG that is set); erasing in the
// background from TERM's terminfo entry.
RenderOptions OptionsFromEnvironment();

// From TERM.
struct TerminalTraits {
  bool xtermFamily = false;    // sends Ctrl+Up as CSI 1;5A
  bool keypadTransmit = true;  // the terminal has the mode
};
TerminalTraits TraitsFromEnvironment();

}  // namespace pc::term
