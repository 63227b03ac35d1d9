// The make codes of the terminal's keys and the codes a record sends (see pc_keys.h).
#include "platform/terminal/pc_keys.h"

#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"
#include "platform/text/cp437.h"

namespace pc::term {
namespace {

struct Make {
  Key key;
  uint8_t make;
  bool grey;
};
// The numeric pad's digits are its keys as the PC has them (7 is Home, 8 Up...): the PC's
// own Num Lock says digit or cursor key. Pause is sent as the Break key, E0h 46h, which is
// what the PC's keyboard sends for it with Ctrl, the one way a program sees it.
constexpr Make kMakes[] = {
    {Key::kEsc, kScanEsc, false},
    {Key::kBackspace, kScanBackspace, false},
    {Key::kTab, kScanTab, false},
    {Key::kEnter, kScanEnter, false},
    {Key::kUp, kScanUp, true},
    {Key::kDown, kScanDown, true},
    {Key::kLeft, kScanLeft, true},
    {Key::kRight, kScanRight, true},
    {Key::kHome, kScanHome, true},
    {Key::kEnd, kScanEnd, true},
    {Key::kPageUp, kScanPgUp, true},
    {Key::kPageDown, kScanPgDn, true},
    {Key::kInsert, kScanIns, true},
    {Key::kDelete, kScanDel, true},
    {Key::kF11, kScanF11, false},
    {Key::kF12, kScanF12, false},
    {Key::kPad0, kScanIns, false},
    {Key::kPad1, kScanEnd, false},
    {Key::kPad2, kScanDown, false},
    {Key::kPad3, kScanPgDn, false},
    {Key::kPad4, kScanLeft, false},
    {Key::kPad5, kScanPad5, false},
    {Key::kPad6, kScanRight, false},
    {Key::kPad7, kScanHome, false},
    {Key::kPad8, kScanUp, false},
    {Key::kPad9, kScanPgUp, false},
    {Key::kPadPoint, kScanDel, false},
    {Key::kPadSlash, kScanSlash, true},
    {Key::kPadStar, kScanPadStar, false},
    {Key::kPadMinus, kScanPadMinus, false},
    {Key::kPadPlus, kScanPadPlus, false},
    {Key::kPadEnter, kScanEnter, true},
    {Key::kLeftShift, kScanLeftShift, false},
    {Key::kRightShift, kScanRightShift, false},
    {Key::kLeftCtrl, kScanCtrl, false},
    {Key::kRightCtrl, kScanCtrl, true},
    {Key::kLeftAlt, kScanAlt, false},
    {Key::kRightAlt, kScanAlt, true},
    {Key::kCapsLock, kScanCapsLock, false},
    {Key::kNumLock, kScanNumLock, false},
    {Key::kScrollLock, kScanScrollLock, false},
    {Key::kPause, kScanScrollLock, true},
};

uint8_t PcMods(uint8_t mods) {
  return static_cast<uint8_t>(((mods & kWithShift) ? kModShift : 0) |
                              ((mods & kWithCtrl) ? kModCtrl : 0) |
                              ((mods & kWithAlt) ? kModAlt : 0));
}

}  // namespace

PcKey PcKeyOf(const KeyEvent& event) {
  const uint8_t mods = PcMods(event.mods);
  if (event.key == Key::kCharacter) {
    // ASCII is its key; another character its CP437 code, typed by a key where one types
    // it, otherwise delivered as the character alone.
    uint8_t character;
    if (event.character < 0x80) {
      character = static_cast<uint8_t>(event.character);
    } else if (!UnicodeToCp437(event.character, &character)) {
      return {};
    }
    KeyPress press;
    if (!KeyForCharacter(character, &press)) {
      return event.character < 0x80 ? PcKey{} : PcKey{false, 0, false, 0, character};
    }
    return {true, press.make, false, static_cast<uint8_t>(mods | press.mods), 0};
  }
  const int n = static_cast<int>(event.key) - static_cast<int>(Key::kF1);
  if (n >= 0 && n < 10) return {true, static_cast<uint8_t>(kScanF1 + n), false, mods, 0};
  for (const Make& m : kMakes) {
    if (m.key == event.key) return {true, m.make, m.grey, mods, 0};
  }
  return {};
}

ScanCodes ScanCodesOf(const KeyEvent& event, const PcKey& key) {
  ScanCodes out;
  if (!key.isKey) return out;
  if (event.kind == KeyEvent::Kind::kWhole) {
    out.codes = ScanCodesFor(KeyPress{key.make, key.grey, key.mods});
    // The breaks start after the modifier makes and the key's make.
    out.releases =
        static_cast<std::size_t>(((key.mods & kModShift) != 0) + ((key.mods & kModCtrl) != 0) +
                                 ((key.mods & kModAlt) != 0)) +
        (key.grey ? 2 : 1);
    return out;
  }
  if (key.grey) out.codes.push_back(kExtendedPrefix);
  out.codes.push_back(event.kind == KeyEvent::Kind::kRelease
                          ? static_cast<uint8_t>(key.make | kBreakBit)
                          : key.make);
  out.releases = out.codes.size();
  return out;
}

}  // namespace pc::term
