// The reset of the whole screen library, above all of its parts.
#include "cfgutil/screen/screen_library.h"

#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/keyboard_hooks.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"

namespace cfg {

void ResetScreenLibrary() {
  DiscardWindows();
  screenAddress = ScreenAddress{};
  ResetKeyInput();
  ForgetKeyboardHooks();
}

}  // namespace cfg
