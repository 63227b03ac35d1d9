// The defaults editor: whether the editor resets the colours at the end of ANSI files.
#pragma once

namespace cfg {

// Main menu line 9, "Defaults". Always counts as a change, whatever the answer.
void DefaultsScreen();

}  // namespace cfg
