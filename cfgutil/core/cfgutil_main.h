// The configuration utility's whole life: banner and prompt, the editor file, the menu
// phase and the end.
#pragma once

#include "cfgutil/core/main_menu.h"

namespace cfg {

// Runs the utility on the virtual PC; returns its exit code (or ends through pc::Halt).
// Every global of the utility is put back to its start value first, so that one process
// can run it many times.
int CfgutilMain();

// The same with the main menu made of these lines (tests run it with editors of their own).
int CfgutilMainWith(const MainMenu& menu);

}  // namespace cfg
