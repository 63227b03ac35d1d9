// Where the converter's file name comes from: the command tail, the first field of a typed
// line, and the test of its last character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/shown_name.h"

namespace torvane {

// The command line after the program name as DOS hands it over: the names of the host's
// command line joined by single blanks, then without its leading blanks. Nothing else is
// changed.
std::string CommandTailFrom(const std::vector<std::string>& names);

// The first field of a typed line: blanks, tabs and line feeds at its start are skipped;
// a field that opens with a double quote is the text up to the next double quote, or the
// rest of the line when there is none; any other field runs up to the first comma or the
// end of the line, trailing blanks included.
std::string FirstField(std::string_view line);

// The name as the converter writes it on the screen, its controls in caret notation
// (platform/text/shown_name.h).
using pc::ShownName;

// A name ending in ":", "\" or "/" names a drive or a directory, never a file.
bool EndsInDirectoryMark(std::string_view name);

}  // namespace torvane
