// What the option editor tests share: one editor run on the headless PC as the main menu
// runs it (a fresh screen library with the keyboard hooks installed, the built-in area with
// the test's changes, changesMade false, the text window the whole screen), the tones it
// sounded, and keys held down the way a person holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/screen/keyboard_hooks.h"
#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "support/screen_session.h"

namespace options_test {

// What the editor left behind.
struct After {
  cfg::ConfigArea area;
  bool changesMade;
  int windowsOpen;
};

// Runs editor after prepare (which may change the area or the screen). Returns what it left.
inline After RunEditor(pc::HeadlessSession& session, void (*editor)(),
                       const std::function<void()>& prepare = nullptr) {
  After after{};
  screen_test::RunInSession(session, [&] {
    cfg::ResetConfigArea();
    cfg::changesMade = false;
    cfg::InstallKeyboardHooks(&cfg::configArea.ctrlUpScan, &cfg::configArea.ctrlDownScan);
    pc::ClrScr();
    if (prepare) prepare();
    editor();
    after.area = cfg::configArea;
    after.changesMade = cfg::changesMade;
    after.windowsOpen = screen_test::OpenWindowCount();
    cfg::RemoveKeyboardHooks();
  });
  return after;
}

using screen_test::TrimRight;

// How many tones of hz the session sounded: Beep is 440 Hz, the console's bell 800 Hz.
inline int TonesOf(const pc::HeadlessSession& session, int hz) {
  int n = 0;
  for (const pc::ToneRecord& t : session.Tones()) n += t.hz == hz ? 1 : 0;
  return n;
}
constexpr int kBeepHz = 440;
constexpr int kBellHz = 800;

// Poll points at which nothing arrives: a key stays down meanwhile, as a person holds it
// for a moment while the program polls the keyboard every few milliseconds.
inline void Hold(pc::HeadlessSession& session, int polls = 20) {
  for (int i = 0; i < polls; ++i) session.Scan({});
}

// Make codes (E0h for a grey key) and break codes of one key.
inline std::vector<uint8_t> Make(uint8_t make, bool grey) {
  if (grey) return {0xE0, make};
  return {make};
}
inline std::vector<uint8_t> Break(uint8_t make, bool grey) {
  if (grey) return {0xE0, static_cast<uint8_t>(make | 0x80)};
  return {static_cast<uint8_t>(make | 0x80)};
}

// Ctrl down, the key down, a hold, the key and Ctrl up, a pause.
inline void CtrlChord(pc::HeadlessSession& session, uint8_t make, bool grey = false) {
  std::vector<uint8_t> down{0x1D};
  for (uint8_t c : Make(make, grey)) down.push_back(c);
  session.Scan(down);
  Hold(session);
  std::vector<uint8_t> up = Break(make, grey);
  up.push_back(0x9D);
  session.Scan(up);
  Hold(session);
}

}  // namespace options_test
