// The defaults editor: one yes/no question whose answer replaces resetColorsAtEnd.
#include "cfgutil/options/defaults.h"

#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"

namespace cfg {

void DefaultsScreen() {
  OpenWindow(2, 2, 79, 24, kPlainAttr);
  pc::Window(3, 3, 78, 23);  // a column and a row of margin inside the frame
  pc::WriteLn("Quorvel Defaults:");
  pc::WriteLn();
  // The stored value is not shown: the answer replaces it, and even the same answer is
  // taken as a change, so Quit/Save will ask.
  configArea.resetColorsAtEnd = AskYesNo("Should colors be reset on the end of Ansi files") ? 1 : 0;
  changesMade = true;
  CloseWindows(1);
}

}  // namespace cfg
