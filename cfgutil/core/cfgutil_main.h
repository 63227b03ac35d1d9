// The configuration utility's whole life: banner and prompt, the editor file, the menu
// phase and the end.
#pragma once

#include <optional>
#include <string>

#include "cfgutil/core/main_menu.h"

namespace cfg {

// The editor file named on the command line: typed at "Modify file [QUORVEL]: " as if by
// the user, who then pressed Enter. None when the name is to be asked for. The utility
// never changes it.
extern std::optional<std::string> commandLineTarget;

// Runs the utility on the virtual PC; returns its exit code (or ends through pc::Halt):
// 0 after Quit/Save, 1 after a start-up failure or a save the disk did not take.
// Every global of the utility is put back to its start value first, so that one process
// can run it many times.
int CfgutilMain();

// The same with the main menu made of these lines (tests run it with editors of their own).
int CfgutilMainWith(const MainMenu& menu);

}  // namespace cfg
