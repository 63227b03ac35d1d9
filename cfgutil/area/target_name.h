// The rules that turn the name typed at the start-up prompt into the editor file's name.
#pragma once

#include <string>
#include <string_view>

namespace cfg {

// What the utility offers at its prompt and opens when nothing is typed.
constexpr std::string_view kDefaultTargetName = "QUORVEL";

struct TargetName {
  std::string name;  // upper case, ".EXE" appended when the name had no extension
  bool isExe;        // whether it ends in ".EXE"; anything else is refused
};

// Upper-cases a..z and appends ".EXE" unless the last ".", ":", "\" or "/" of the name is a
// "." (so a "." inside a directory name does not count). An empty line gives the default.
TargetName ApplyTargetNameRules(std::string_view typed);

}  // namespace cfg
