// Whether the terminal erases in the current background colour (terminfo's bce, "back
// color erase"). One that does takes EL/ECH/ED as blanks in the pen's background; one that
// does not (GNU screen by default) fills erased cells with its own background, so there
// blank runs must be written as spaces.
#pragma once

#include <optional>
#include <string_view>

#include "platform/text/terminfo.h"

namespace pc::term {

// The bce flag of a compiled terminfo entry (the legacy and the extended-number format);
// empty when the bytes are no entry.
std::optional<bool> BackgroundEraseInEntry(std::string_view entry);

// The bce flag of the terminal named `term`: from its compiled terminfo entry, looked up
// where ncurses looks ($TERMINFO, ~/.terminfo, $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo,
// /usr/share/terminfo); without an entry, from the family TERM names (xterm, tmux, rxvt,
// st, the Linux console and others erase in the background; screen, the vt100 family and
// anything unknown are taken not to). tmux erases in the background whatever its entry
// says (ncurses' tmux entries inherit screen's lack of bce).
bool TerminalErasesInBackground(const char* term);
// The same with the entry of `term` already read (empty: there is none).
bool TerminalErasesInBackground(const char* term, const std::optional<TerminfoEntry>& entry);

}  // namespace pc::term
