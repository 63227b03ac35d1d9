// cfgutil --set NAME=VALUE ... FILE and cfgutil --apply REPORT FILE: settings changed from
// the command line, each value stored as given unless its setting's rule refuses it, all or
// nothing, and saved by the save of Quit/Save. Runs without a terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cfg {

// Applies the lines (a report's, or one "NAME=VALUE" per --set) to the editor file named as
// typed at "Modify file [QUORVEL]: ". source names the lines in messages ("--set", a report's
// name). A refused line gets "cfgutil: SOURCE, line N: RULE" on standard error and status 1,
// and the file is never opened for writing; lines that change nothing write nothing. Returns
// the exit status: 0 when the file holds the settings, 1 for a refusal, a start-up failure
// or a failed save.
int ChangeSettings(std::string_view typedName, const std::vector<std::string>& lines,
                   std::string_view source);

// cfgutil --apply: the lines of the report at the host path reportPath, "-" for standard
// input, which messages then call "standard input". A report whose last line has no line
// end is refused as cut; a break (Ctrl-C) while standard input is read ends with 255.
int ApplyReport(std::string_view reportPath, std::string_view typedName);

}  // namespace cfg
