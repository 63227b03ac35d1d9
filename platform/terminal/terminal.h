// The frontend that shows the virtual PC in a real Linux terminal: raw mode, frames of
// changed cells in CP437 glyphs and PC colours, host key sequences turned into PC scan
// codes, the bell for the speaker, and the terminal put back on every way out.
#pragma once

#include "platform/pc/program.h"

namespace pc {

// Runs a program on the terminal connected to standard input and output. When there is no
// terminal there, or TERM names none that can show a screen (unset, empty, "dumb"), writes
// a one-line reason to standard error and returns 1 without running the program. Returns
// the program's exit code.
int RunInTerminal(const ProgramMain& programMain);

}  // namespace pc
