// The target name rules: default, upper case, ".EXE" for a name without extension, and the
// check that what is left names a program file.
#include "cfgutil/area/target_name.h"

#include "platform/pc/console.h"

namespace cfg {
namespace {

// Characters that end the search for an extension, scanning back from the name's end. "/"
// stands with "\" because host paths use it.
constexpr std::string_view kExtensionStops = ".:\\/";
constexpr std::string_view kProgramExtension = ".EXE";

}  // namespace

TargetName ApplyTargetNameRules(std::string_view typed) {
  TargetName result{std::string(typed.empty() ? kDefaultTargetName : typed), false};
  for (char& c : result.name) c = pc::UpCase(c);

  const std::size_t stop = result.name.find_last_of(kExtensionStops);
  if (stop == std::string::npos || result.name[stop] != '.') result.name += kProgramExtension;

  result.isExe = result.name.ends_with(kProgramExtension);
  return result;
}

}  // namespace cfg
