// The version text and the version message, both built from the built-in version tag.
#include "cfgutil/area/startup_messages.h"

#include "cfgutil/area/area_text.h"
#include "cfgutil/area/config_area.h"

namespace cfg {

std::string ExpectedVersionText() {
  return std::string(TextOf(kBuiltInImage.versionTag));
}

std::string VersionMessage() {
  return "File specified is not version " + ExpectedVersionText() + " of Quorvel.";
}

}  // namespace cfg
