// The defaults editor: whether the editor resets the colours at the end of ANSI files.
#pragma once

namespace cfg {

// Opens a window over the screen, asks whether colours are reset at the end of ANSI files,
// stores the answer and closes the window. Always counts as a change, whatever the answer.
void DefaultsScreen();

}  // namespace cfg
