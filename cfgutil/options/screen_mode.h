// The screen mode editor: the editor's initial screen mode (and with it its colour set)
// picked from a menu, and the snow question for the modes that run on a colour adapter.
#pragma once

#include <cstdint>

namespace cfg {

// Shows the current mode in a menu of the four choices and stores the one picked; for a mode
// that runs on a colour adapter it first asks about snow (Esc there stores nothing).
void ScreenModeScreen();

// The stored mode as this editor keeps it: 2, 3 and 7 stay, every other word (0207h
// included) is FFh, the editor's own choice at its start.
uint16_t NormalisedVideoMode(uint16_t videoMode);

}  // namespace cfg
