// The keyboard interrupt hooks: CtrlArrowHook for the menu phase, ScanCodeHook while the
// keyboard screen captures codes; both look at port 60h and pass every key on.
#include "cfgutil/screen/keyboard_hooks.h"

#include "platform/pc/program.h"

namespace cfg {

volatile uint8_t keyEvent = kNoKeyEvent;

namespace {
// The hooks' own state, as a run starts with it.
struct HookState {
  pc::InterruptHandler savedVector = nullptr;  // interrupt 9 before the first hook
  // The make codes CtrlArrowHook watches, where their owner keeps them; none until
  // installed.
  const uint8_t* watchedUpScan = nullptr;
  const uint8_t* watchedDownScan = nullptr;
};
HookState hooks;

// Bit 7 of port 61h is the keyboard acknowledge line; the hooks drop it before reading.
uint8_t ReadScanCode() {
  pc::OutPort(pc::kSystemControlPort,
              static_cast<uint8_t>(pc::InPort(pc::kSystemControlPort) & 0x7F));
  return pc::InPort(pc::kKeyboardDataPort);
}

// The previous handler does the keyboard's real work. A hook selected before any vector was
// saved passes the key to the BIOS, so it is never lost or sent round in a circle.
void ChainToPrevious() {
  if (hooks.savedVector != nullptr)
    hooks.savedVector();
  else
    pc::BiosKeyboardHandler();
}
}  // namespace

void CtrlArrowHook() {
  if ((pc::BiosShiftFlags() & pc::kCtrlHeld) != 0) {
    const uint8_t scan = ReadScanCode();
    if (hooks.watchedUpScan != nullptr && scan == *hooks.watchedUpScan)
      keyEvent = kCtrlUpEvent;
    else if (hooks.watchedDownScan != nullptr && scan == *hooks.watchedDownScan)
      keyEvent = kCtrlDownEvent;
  }
  ChainToPrevious();
}

void ScanCodeHook() {
  const uint8_t scan = ReadScanCode();
  if (scan < pc::kBreakBit) keyEvent = scan;
  ChainToPrevious();
}

void InstallKeyboardHooks(const uint8_t* ctrlUpScan, const uint8_t* ctrlDownScan) {
  hooks.watchedUpScan = ctrlUpScan;
  hooks.watchedDownScan = ctrlDownScan;
  // Installing again while a vector is saved keeps the first one: saving one of our own
  // hooks would make it chain to itself.
  if (hooks.savedVector == nullptr) {
    hooks.savedVector = pc::GetIntVec(pc::kKeyboardInterrupt);
    pc::AddExitProc(RemoveKeyboardHooks);
  }
  pc::SetIntVec(pc::kKeyboardInterrupt, CtrlArrowHook);
}

void SelectHook(pc::InterruptHandler hook) {
  // A null vector would leave every later key unhandled.
  if (hook != nullptr) pc::SetIntVec(pc::kKeyboardInterrupt, hook);
}

void RemoveKeyboardHooks() {
  if (hooks.savedVector == nullptr) return;
  pc::SetIntVec(pc::kKeyboardInterrupt, hooks.savedVector);
  hooks.savedVector = nullptr;
}

void ForgetKeyboardHooks() {
  hooks = HookState{};
  keyEvent = kNoKeyEvent;
}

}  // namespace cfg
