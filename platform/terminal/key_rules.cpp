// The key rules (see key_rules.h).
#include "platform/terminal/key_rules.h"

#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"

namespace pc::term {
namespace {

// Turns each key record into actions in a fixed order: paste filter, suspend key, break and hidden
// screen, then scan codes. A key reported whole is split: its makes go out at once, its releases
// wait in held_ until ReleaseHeld posts them, so the caller must call that once ReleaseAt has
// passed. Between real events, ctrlDown_ remembers which Ctrl keys are down, as these two bits.
constexpr int kLeftCtrlDown = 1, kRightCtrlDown = 2;

}  // namespace

bool KeyRules::IsSuspendKey(const KeyEvent& event, const PcKey& key, bool ctrlCIsBreak) const {
  if (!suspendKey_ || !ctrlCIsBreak) return false;
  const PcKey suspend = PcKeyOf(*suspendKey_);
  if (event.kind == KeyEvent::Kind::kWhole) {
    // A whole record carries its own modifiers, and they must match exactly: one more or one fewer
    // makes it another key.
    return key.make == suspend.make && key.grey == suspend.grey && key.mods == suspend.mods;
  }
  // Real events: the key's own press while Ctrl is down.
  return event.kind == KeyEvent::Kind::kPress && ctrlDown_ != 0 && !key.grey &&
         key.make == suspend.make;
}

bool KeyRules::IsBreakKey(const KeyEvent& event, const PcKey& key) const {
  // Ctrl-C, and Ctrl with Break or Scroll Lock, which the PC takes for Ctrl-Break.
  const bool breakMake = (key.make == kScanC && !key.grey) || key.make == kScanScrollLock;
  if (event.kind == KeyEvent::Kind::kWhole) return breakMake && key.mods == kModCtrl;
  return event.kind == KeyEvent::Kind::kPress && ctrlDown_ != 0 && breakMake;
}

void KeyRules::DropUnseen(bool press, uint64_t now, std::vector<KeyAction>* out) {
  if (!press) return;
  // The gap runs from the last dropped key, not from the last bell: drops at 0, 900 and 1800 ms
  // ring once, and one at 2800 rings again.
  if (!droppedKey_ || now - lastDroppedAt_ >= kKeyBurstGapMs) {
    out->push_back({KeyAction::Kind::kBell});
  }
  droppedKey_ = true;
  lastDroppedAt_ = now;
}

bool KeyRules::TakePasted(const KeyEvent& event, const Context& context,
                          std::vector<KeyAction>* out) {
  if (event.paste != paste_) {
    paste_ = event.paste;
    pasteLineEnded_ = false;
    pasteBelled_ = false;
  }
  const bool intoTheLine = context.lineInput && context.screenShown && !pasteLineEnded_;
  // Only characters pass. Of a, b, Enter, c, d pasted into a line, a and b go on, Enter is
  // swallowed, c rings and d is dropped silently.
  if (intoTheLine && event.key == Key::kCharacter) return true;
  if (intoTheLine && event.key == Key::kEnter) {
    pasteLineEnded_ = true;  // the line stays open for the user to end
    return false;
  }
  if (intoTheLine && event.key == Key::kTab) return false;
  if (!pasteBelled_) out->push_back({KeyAction::Kind::kBell});
  pasteBelled_ = true;
  return false;
}

void KeyRules::Take(const KeyEvent& event, const Context& context, std::vector<KeyAction>* out) {
  if (event.paste != 0 && !TakePasted(event, context, out)) return;
  const PcKey key = PcKeyOf(event);
  if (!key.isKey) {
    if (key.character == 0) return;  // nothing the PC can show
    if (!context.screenShown) {
      DropUnseen(true, context.now, out);
      return;
    }
    // The held key's breaks go first, or the character would overtake them.
    ReleaseHeld(out);
    out->push_back({KeyAction::Kind::kCharacter, {}, key.character});
    return;
  }
  if (IsSuspendKey(event, key, context.ctrlCIsBreak)) {
    out->push_back({KeyAction::Kind::kSuspend});
    return;
  }
  const bool breakKey = IsBreakKey(event, key);
  if (event.kind != KeyEvent::Kind::kWhole &&
      (event.key == Key::kLeftCtrl || event.key == Key::kRightCtrl)) {
    const int ctrl = event.key == Key::kLeftCtrl ? kLeftCtrlDown : kRightCtrlDown;
    // Tracked before the hidden-screen return below; otherwise a Ctrl let go behind the notice
    // would still count as down, and a later C would be a break. With both down the value is 3;
    // releasing the left one leaves 2.
    ctrlDown_ = event.kind == KeyEvent::Kind::kPress ? ctrlDown_ | ctrl : ctrlDown_ & ~ctrl;
  }
  if (!context.screenShown) {
    if (breakKey) {
      out->push_back({KeyAction::Kind::kBreak});
    } else {
      DropUnseen(event.kind != KeyEvent::Kind::kRelease, context.now, out);
    }
    return;
  }
  if (event.kind == KeyEvent::Kind::kWhole && (key.mods & kModCtrl) &&
      (event.key == Key::kUp || event.key == Key::kDown)) {
    ctrlArrowSeen_ = true;
  }
  const ScanCodes codes = ScanCodesOf(event, key);
  // The whole sequence is compared, so the same key with other modifiers is no repeat. Each repeat
  // moves the release on: a key at 0 ms repeated at 30 is let go at 80.
  if (Holding() && codes.codes == held_.codes) {
    // The same key again while it is down: the terminal's key repeat, which the PC
    // keyboard sends as the key's make code alone (typematic).
    std::vector<uint8_t> make;
    if (key.grey) make.push_back(kExtendedPrefix);
    make.push_back(key.make);
    out->push_back({KeyAction::Kind::kScanCodes, std::move(make)});
    releaseAt_ = context.now + kKeyHoldMs;
    return;
  }
  // The key before is let go first, so that the codes keep the order they came in.
  ReleaseHeld(out);
  // releases is the index of the first code to hold back: with 1Dh 2Eh AEh 9Dh and releases 2, the
  // first two go out now and the rest wait.
  out->push_back(
      {KeyAction::Kind::kScanCodes,
       std::vector<uint8_t>(codes.codes.begin(),
                            codes.codes.begin() + static_cast<std::ptrdiff_t>(codes.releases))});
  if (codes.releases < codes.codes.size()) {
    held_ = codes;
    releaseAt_ = context.now + kKeyHoldMs;
  }
}

void KeyRules::ReleaseHeld(std::vector<KeyAction>* out) {
  if (!Holding()) return;
  out->push_back(
      {KeyAction::Kind::kScanCodes,
       std::vector<uint8_t>(held_.codes.begin() + static_cast<std::ptrdiff_t>(held_.releases),
                            held_.codes.end())});
  // Emptied so that Holding turns false and the breaks cannot be posted twice.
  held_ = {};
}

void KeyRules::LetGoAll(std::vector<KeyAction>* out) {
  ReleaseHeld(out);
  if (ctrlDown_ & kLeftCtrlDown) {
    out->push_back({KeyAction::Kind::kScanCodes, {static_cast<uint8_t>(kScanCtrl | kBreakBit)}});
  }
  if (ctrlDown_ & kRightCtrlDown) {
    out->push_back({KeyAction::Kind::kScanCodes,
                    {kExtendedPrefix, static_cast<uint8_t>(kScanCtrl | kBreakBit)}});
  }
  // After this, keys count as pressed without Ctrl until a new Ctrl press is reported.
  ctrlDown_ = 0;
}

}  // namespace pc::term
