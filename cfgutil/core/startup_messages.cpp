// The version text and the version message, both built from the built-in version tag.
#include "cfgutil/core/startup_messages.h"

#include "cfgutil/area/config_area.h"

namespace cfg {

std::string ExpectedVersionText() {
  const uint8_t* tag = kBuiltInImage.versionTag;
  return std::string(reinterpret_cast<const char*>(tag + 1), tag[0]);
}

std::string VersionMessage() {
  return "File specified is not version " + ExpectedVersionText() + " of Quorvel.";
}

}  // namespace cfg
