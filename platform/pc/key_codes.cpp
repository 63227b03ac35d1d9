// Which key types a character on the US keyboard, and the make/break sequence of a key
// pressed with modifiers.
#include "platform/pc/key_codes.h"

#include "platform/pc/bios_key_table.h"
#include "platform/pc/keyboard.h"

namespace pc {
namespace {

// Keys whose character has its own key although a Ctrl+letter makes the same byte.
struct NamedKey {
  uint8_t character;
  uint8_t make;
};
constexpr NamedKey kNamedKeys[] = {
    {0x08, kScanBackspace}, {0x09, kScanTab}, {0x0D, kScanEnter}, {0x1B, kScanEsc}};

// The main block of the keyboard ends before the keypad "*" at 37h; the keypad duplicates
// of "*", "-" and "+" are not where a typist finds those characters.
constexpr uint8_t kLastMainKey = 0x35;

}  // namespace

bool KeyForCharacter(uint8_t character, KeyPress* key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.character == character) {
      *key = {named.make, false, 0};
      return true;
    }
  }
  if (character == ' ') {
    *key = {kScanSpace, false, 0};
    return true;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (uint8_t make = 0x02; make <= kLastMainKey; ++make) {
      const BiosKeyRow& row = MainKeyRow(make);
      uint16_t stroke = pass == 0 ? row.plain : row.shift;
      if (stroke != 0 && (stroke & 0xFF) == character) {
        *key = {make, false, pass == 0 ? uint8_t{0} : kModShift};
        return true;
      }
    }
  }
  // 01h..1Ah: Ctrl with the letter whose Ctrl keystroke is that byte.
  if (character >= 0x01 && character <= 0x1A) {
    for (uint8_t make = 0x10; make <= 0x32; ++make) {
      const BiosKeyRow& row = MainKeyRow(make);
      uint8_t letter = static_cast<uint8_t>(row.plain & 0xFF);
      if (letter >= 'a' && letter <= 'z' && (row.ctrl & 0xFF) == character) {
        *key = {make, false, kModCtrl};
        return true;
      }
    }
  }
  return false;
}

std::vector<uint8_t> ScanCodesFor(const KeyPress& key) {
  struct Modifier {
    uint8_t mod;
    uint8_t make;
  };
  constexpr Modifier kModifiers[] = {
      {kModCtrl, kScanCtrl}, {kModAlt, kScanAlt}, {kModShift, kScanLeftShift}};
  std::vector<uint8_t> codes;
  for (const Modifier& m : kModifiers) {
    if (key.mods & m.mod) codes.push_back(m.make);
  }
  if (key.grey) codes.push_back(kExtendedPrefix);
  codes.push_back(key.make);
  if (key.grey) codes.push_back(kExtendedPrefix);
  codes.push_back(static_cast<uint8_t>(key.make | kBreakBit));
  for (int i = 2; i >= 0; --i) {
    if (key.mods & kModifiers[i].mod)
      codes.push_back(static_cast<uint8_t>(kModifiers[i].make | kBreakBit));
  }
  return codes;
}

}  // namespace pc
