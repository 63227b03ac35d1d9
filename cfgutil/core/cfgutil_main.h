// The configuration utility's whole life: banner and prompt, the editor file, the menu
// phase and the end.
#pragma once

#include <optional>
#include <string>

#include "cfgutil/core/main_menu.h"

namespace cfg {

// Runs the utility on the virtual PC; returns its exit code (or ends through pc::Halt):
// 0 after Quit/Save, 1 after a start-up failure or a save the disk did not take.
// targetName is the editor file named on the command line, none when the name is to be
// asked for at "Modify file [QUORVEL]: ". A name given there is the host's, not keys: it
// stands on the prompt line as its letters, and is opened by its own bytes, as long as it
// is, under the same rules as a typed name (upper case, ".EXE" appended).
// Every global of the utility is put back to its start value first, so that one process
// can run it many times.
int CfgutilMain(const std::optional<std::string>& targetName);

// The same with the main menu made of these lines (tests run it with editors of their own).
int CfgutilMainWith(const std::optional<std::string>& targetName, const MainMenu& menu);

}  // namespace cfg
