// The change flag shared by the option editors and the main menu.
#include "cfgutil/area/changes.h"

namespace cfg {

ChangeState changeState;

}  // namespace cfg
