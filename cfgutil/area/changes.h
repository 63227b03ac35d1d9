// The flag through which the option editors report that they changed the area. The main
// menu clears it when its phase starts and asks about saving only when it is set.
#pragma once

namespace cfg {

// Set by an option editor that changed the area (changesMade = true;); nothing else
// clears it during the menu phase. False as a menu phase starts.
extern bool changesMade;

}  // namespace cfg
