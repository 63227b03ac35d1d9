// What the environment says about the terminal: how it draws (colours, charset, erasing in
// the background) and how it sends keys (Ctrl with the arrows apart from the arrows, a
// keypad-transmit mode).
#pragma once

#include <optional>
#include <string>

#include "platform/terminal/renderer.h"
#include "platform/text/terminfo.h"

namespace pc::term {

// The colour depth as ColourDepthFromEnvironment says; the charset from the locale (the
// first of LC_ALL, LC_CTYPE and LANG that is set); erasing in the background and the cursor
// style from TERM's terminfo entry `entry` (empty: TERM has none); the screen at the top-left
// corner of a larger terminal when PC_SCREEN_TOP_LEFT is set and not empty.
RenderOptions OptionsFromEnvironment(const std::optional<TerminfoEntry>& entry);

// From TERM and its terminfo entry `entry`.
struct TerminalTraits {
  bool xtermFamily = false;    // sends Ctrl+Up as CSI 1;5A
  bool keypadTransmit = true;  // the terminal has the mode
  // What puts the terminal's own cursor style back (terminfo's Se, ESC [ 2 SP q for xterm,
  // st and tmux); empty where the entry has none (urxvt, GNU screen) or there is no entry.
  std::string cursorStyleReset;
  // The terminal may be asked for a colour of its palette (OSC 4): every one but the Linux
  // console and the real VTs, which would show the question as text.
  bool asksPalette = true;
};
TerminalTraits TraitsFromEnvironment(const std::optional<TerminfoEntry>& entry);

}  // namespace pc::term
