// What the colour screens share while a set is edited: the copy of that set that the menus,
// the picker and the sample previews work on, and the title of the item being edited.
#pragma once

#include <string>

#include "cfgutil/area/config_area.h"

namespace cfg {

// The colour set being edited, copied out of the area when the set is chosen and back over
// it when the user leaves the set.
inline ColorSet workingSet{};

// The chosen item's name, such as "A Window Border".
inline std::string itemTitle;

}  // namespace cfg
