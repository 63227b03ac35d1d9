// cfgutil --which NAME: where the editor file named as at "Modify file [QUORVEL]: " is.
#pragma once

#include <string_view>

namespace cfg {

// Takes the name under the start-up's rules (upper case, ".EXE" appended), writes where it
// is on standard output and returns 0, or says why not on standard error and returns 1.
int PrintWhere(std::string_view typedName);

}  // namespace cfg
