// The change flag shared by the option editors and the main menu.
#include "cfgutil/area/changes.h"

namespace cfg {

bool changesMade;  // false until an editor sets it (ResetMainMenu clears it)

}  // namespace cfg
