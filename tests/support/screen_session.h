// Test support for everything drawn with the screen library: a piece of it run as a program
// on the headless PC (a fresh library with its screen address set, then the test's body,
// keys from the session's script), patterned screens to spot stray writes, keys that read
// as letters, and the text of screen cells and rows.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/video.h"

namespace screen_test {

using Screen = std::array<uint8_t, pc::kScreenBytes>;

// Every cell a different character and attribute, so that a stray write shows.
inline void FillPattern(uint8_t* screen) {
  for (int i = 0; i < pc::kScreenBytes; ++i) screen[i] = static_cast<uint8_t>(i * 7 + 3);
}
inline Screen PatternScreen() {
  Screen s{};
  FillPattern(s.data());
  return s;
}
inline Screen Copy(const uint8_t* screen) {
  Screen s;
  std::memcpy(s.data(), screen, s.size());
  return s;
}

// Extended keys whose codes read as letters when taken for characters: Shift-F6 is 59h "Y",
// Alt-2 79h "y", Alt-F7 6Eh "n". A prompt that wants a plain Y or N must not take them.
constexpr pc::KeyPress kShiftF6{pc::kScanF1 + 5, false, pc::kModShift};
constexpr pc::KeyPress kAlt2{0x03, false, pc::kModAlt};  // 03h: the "2" key's make code
constexpr pc::KeyPress kAltF7{pc::kScanF1 + 6, false, pc::kModAlt};

inline std::function<void()> sessionBody;

inline int SessionMain() {
  cfg::ResetScreenLibrary();
  cfg::SelectVideoBuffer();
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
  return static_cast<int>(cfg::windowStack.size());
}

// The CP437 characters of length cells from column, row on, byte for byte.
inline std::string CellText(const pc::HeadlessSession& session, int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(session.CharAt(column + i, row));
  return text;
}

// A screen row without its trailing blanks.
inline std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace screen_test
