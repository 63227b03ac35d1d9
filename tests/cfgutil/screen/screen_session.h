// Runs a piece of the screen library as a program on the headless PC: a fresh library with
// its screen address set, then the test's body; the session's script supplies the keys.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/console.h"
#include "platform/headless.h"
#include "platform/keyboard.h"

namespace screen_test {

inline std::function<void()> sessionBody;

inline int SessionMain() {
  cfg::ResetScreenLibrary();
  cfg::SelectVideoBuffer();
  cfg::windowScreen = cfg::VideoBuffer;
  pc::TextAttr = 0x07;
  sessionBody();
  return 0;
}

inline int RunInSession(pc::HeadlessSession& session, std::function<void()> body) {
  sessionBody = std::move(body);
  const int exitCode = session.Run(SessionMain);
  sessionBody = nullptr;
  return exitCode;
}

// Poll points without reading a key: each lets the next scripted event reach interrupt 9,
// so keys typed "ahead" are in the BIOS buffer before the code under test looks.
inline void DeliverPendingEvents(int polls = 16) {
  for (int i = 0; i < polls; ++i) pc::BiosKeyWaiting();
}

inline int OpenWindowCount() {
  int n = 0;
  for (const cfg::PopupWindow* w = cfg::firstWindow; w != nullptr; w = w->next) ++n;
  return n;
}

// The CP437 characters of length cells from column, row on, byte for byte.
inline std::string CellText(const pc::HeadlessSession& session, int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(session.CharAt(column + i, row));
  return text;
}

}  // namespace screen_test
