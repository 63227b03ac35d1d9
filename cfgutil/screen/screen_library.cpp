// The reset of the whole screen library (declared in screen.h), above all of its parts.
#include <cstring>

#include "cfgutil/screen/crunched_image.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/keyboard_hooks.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"

namespace cfg {

void ResetScreenLibrary() {
  DiscardWindows();
  VideoBuffer = nullptr;
  videoSegment = 0;
  ResetKeyInput();
  ForgetKeyboardHooks();
  std::memset(RemapTable, 0, sizeof RemapTable);
}

}  // namespace cfg
