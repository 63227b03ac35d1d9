// Where the installed documentation of the two programs lies, found from the running
// program's own place, for the pointer at the end of --help.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// The path of fileName in the package's documentation folder, which an install puts at the
// same place relative to the programs' folder (PREFIX/bin and PREFIX/share/doc/PACKAGE,
// whatever the PREFIX). Empty when no such file is there, as for a program run from the
// build tree or copied elsewhere on its own.
std::string InstalledDocFile(std::string_view fileName);

// The closing lines of a program's --help: its manual page, and the user guide by its
// installed path, or where both are in the sources when the program is not installed.
std::string DocumentationPointer(std::string_view program);

}  // namespace pc
