// The keyboard customize editor: the introduction, the capture of the two make codes with
// ScanCodeHook, and the test with CtrlArrowHook until Enter. Every wait polls the keyboard
// BIOS, whose tests idle a few milliseconds when nothing comes.
#include "cfgutil/options/keyboard_customize.h"

#include <cstdint>

#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/keyboard_hooks.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"

namespace cfg {
namespace {

constexpr const char* kIntroduction[] = {
    "Customize Keyboard:",
    "",
    "Use this option if the CTRL-UP/DOWN keys do not operate properly when",
    "running Quorvel.  Use of these keys is supposed to change the current",
    "foreground color.  The problem appears curiously enough mainly on IBM PC's",
    "and some \"perfect\" clones.  If you are having this problem, then you will",
    "want to continue.",
    "",
    "This program examines the hardware to see which scan codes are returned, ",
    "saving the values into Quorvel.",
};
// Shown on the empty line above the prompt when the host keyboard cannot press Ctrl with
// the arrows apart from the arrows alone (a terminal that sends Ctrl+Up as Up).
constexpr const char kNoCtrlArrowsNote[] =
    "This terminal sends no separate CTRL-UP/DOWN: hold CTRL and press letters.";

// The capture area: from the empty line above the prompt to the window's last row.
constexpr int kCaptureLeft = 3, kCaptureTop = 12, kCaptureRight = 78, kCaptureBottom = 24;

// The shift keys' make codes: Ctrl 1Dh, left Shift 2Ah, right Shift 36h, Alt 38h. Each
// is held down around the wanted key (and repeats while held), so none is ever the key
// the editor is to learn.
constexpr uint8_t kModifierMakes[] = {pc::kScanCtrl, pc::kScanLeftShift, pc::kScanRightShift,
                                      pc::kScanAlt};

// The make code of the Ctrl key, learnt on the first press of this visit (normally 1Dh);
// 0 until then. Its typematic repeats are no key.
uint8_t ctrlKeyCode = 0;

bool IsModifierMake(uint8_t code) {
  for (uint8_t m : kModifierMakes)
    if (m == code) return true;
  return false;
}

// The shift-flag read is a poll point: one keyboard event reaches interrupt 9 first.
bool CtrlHeld() {
  return (pc::BiosReadShiftFlags() & pc::kCtrlHeld) != 0;
}

// The wanted key has come: a make code other than the Ctrl key's and the shift keys', with
// Ctrl down now. The flag byte is read in place, without a poll point, so no further event
// comes in between; as each poll point delivers one event, the key came with Ctrl down.
bool WantedKeyCame() {
  const uint8_t c = keyEvent;
  return c != 0 && c != ctrlKeyCode && !IsModifierMake(c) &&
         (pc::BiosShiftFlags() & pc::kCtrlHeld) != 0;
}

// Reads keys as long as one is waiting, three times over, so that the keystrokes of the
// chords pressed meanwhile are gone (the extended halves too). Each test and read is a
// poll point that may deliver a keyboard event; during the capture (whileWaiting) the
// emptying stops as soon as the wanted key came, before a later event (the key's release,
// Ctrl's) can take it away.
void EmptyKeyBuffer(bool whileWaiting) {
  const auto stop = [whileWaiting] { return whileWaiting && WantedKeyCame(); };
  for (int round = 0; round < 3; ++round) {
    for (;;) {
      const bool waiting = pc::KeyPressed();
      if (stop() || !waiting) break;
      pc::ReadKey();
      if (stop()) return;
    }
    if (stop()) return;
  }
}

// Waits for a key pressed together with Ctrl and returns its make code.
uint8_t GetScanCode() {
  keyEvent = 0;
  for (;;) {
    bool ctrlWentDown = false;
    while (!CtrlHeld()) ctrlWentDown = true;
    // Each poll delivers one event, so when the flag has just come on, the code in keyEvent
    // is the Ctrl key's own make. With Ctrl down from before it is a key pressed under Ctrl
    // (or nothing), which is the wanted key and stays for the test below: the Ctrl code is
    // learnt only from a press of Ctrl, so no key can become it and be lost for good.
    if (ctrlWentDown) {
      if (ctrlKeyCode == 0 && keyEvent != 0) ctrlKeyCode = keyEvent;
      keyEvent = 0;
    }
    while (CtrlHeld()) {
      if (!WantedKeyCame()) EmptyKeyBuffer(true);
      if (!WantedKeyCame()) continue;
      const uint8_t c = keyEvent;
      pc::Write("Scan code is ");
      pc::WriteNumber(c);
      pc::WriteLn();
      return c;
    }
  }
}

void CaptureCodes() {
  do {
    pc::GotoXY(1, 1);
    pc::WriteLn();
    pc::Write("Please type CTRL-UP... ");
    pc::ClrEol();
    configArea.ctrlUpScan = GetScanCode();
    pc::Write("Please type CTRL-DOWN... ");
    pc::ClrEol();
    configArea.ctrlDownScan = GetScanCode();
    if (configArea.ctrlUpScan == configArea.ctrlDownScan) {
      pc::WriteLn();
      pc::Write("\a\a\a");  // three beeps; the console sounds a bell, it shows none
      pc::WriteLn("Codes cannot be the same.");
      pc::WriteLn();
    }
  } while (configArea.ctrlUpScan == configArea.ctrlDownScan);
}

void TestCodes() {
  pc::WriteLn();
  pc::WriteLn("You can now test the CTRL-UP/DOWN keys.  Press [ENTER] when satasfied.");
  pc::WriteLn();
  pc::Write("Key Pressed ==> ");
  const int x = pc::WhereX(), y = pc::WhereY();
  // A chord captured above left its keystroke behind: Ctrl+M's 0Dh would end the test
  // before it began.
  EmptyKeyBuffer(false);
  keyEvent = 0;
  lastKey = 0;
  do {
    if (const uint8_t event = keyEvent; event != 0) {
      pc::GotoXY(x, y);
      pc::Write(event == kCtrlUpEvent ? "CTRL-UP" : "CTRL-DOWN");
      pc::ClrEol();
      keyEvent = 0;
    }
    if (pc::KeyPressed()) GetKey();
  } while (lastKey != kEnterKey);
}

}  // namespace

bool CanLearnScanCode(uint8_t code) {
  // A make code is 01h..7Fh: bit 7 of a keyboard code marks a release.
  return code != 0 && (code & pc::kBreakBit) == 0 && !IsModifierMake(code);
}

void KeyboardScreen() {
  OpenWindow(2, 2, 79, 24, kPlainAttr);
  pc::Window(3, 2, 79, 24);
  pc::TextAttr = kPlainAttr;
  for (const char* line : kIntroduction) pc::WriteLn(line);
  if (!pc::CtrlArrowsDistinct()) pc::Write(kNoCtrlArrowsNote);
  pc::WriteLn();
  WriteTilde("Press any key to begin or [~ESC~] to abort...");
  ShowCursor();
  GetKey();
  if (lastKey != kEscKey) {
    pc::Window(kCaptureLeft, kCaptureTop, kCaptureRight, kCaptureBottom);
    SelectHook(ScanCodeHook);
    // Going through the capture counts as a change, whatever codes come.
    changesMade = true;
    ctrlKeyCode = 0;
    CaptureCodes();
    SelectHook(CtrlArrowHook);
    TestCodes();
  }
  CloseWindows(1);
}

}  // namespace cfg
