// Line input's keys against the PC's keyboard BIOS: for every key of the terminal's
// vocabulary and every ASCII character, with every set of modifiers, line input types the
// character the BIOS would put into its buffer for the same key (the break for Ctrl+C, Left
// for the grey Left arrow, nothing it can take for an extended or grey keystroke), and
// characters outside ASCII come as their CP437 codes.
#include "platform/line_console/line_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"
#include "platform/terminal/pc_keys.h"

namespace pc {
namespace {

using term::Key;
using term::KeyEvent;

// What the BIOS makes of the same record, as line input reads a keystroke.
LineInput ByBios(const KeyEvent& event) {
  const term::PcKey key = term::PcKeyOf(event);
  if (!key.isKey) return {LineInput::kNothing};
  if ((key.mods & kModCtrl) && key.make == kScanC && !key.grey) return {LineInput::kBreak};
  if (key.grey && key.make == kScanLeft && (key.mods & (kModCtrl | kModAlt)) == 0) {
    return {LineInput::kKey, {StdKey::kLeft}};
  }
  const uint8_t flags = static_cast<uint8_t>(((key.mods & kModAlt) ? kAltHeld : 0) |
                                             ((key.mods & kModCtrl) ? kCtrlHeld : 0) |
                                             ((key.mods & kModShift) ? kLeftShiftHeld : 0));
  const uint16_t stroke = BiosKeystrokeFor(key.make, key.grey, flags);
  const auto character = static_cast<uint8_t>(stroke & 0xFF);
  if (stroke == 0 || character == 0 || character == 0xE0) return {LineInput::kKey};
  return {LineInput::kKey, {StdKey::kCharacter, static_cast<char>(character)}};
}

std::string Shown(const LineInput& input) {
  return std::to_string(input.kind) + "/" + std::to_string(input.key.kind) + "/" +
         std::to_string(static_cast<uint8_t>(input.key.character));
}

TEST(LineKeys, EveryKeyTypesWhatTheBiosTypes) {
  std::vector<KeyEvent> events;
  for (int key = static_cast<int>(Key::kEsc); key <= static_cast<int>(Key::kPause); ++key) {
    events.push_back({KeyEvent::Kind::kWhole, static_cast<Key>(key), 0, 0});
  }
  for (char32_t c = 0x20; c < 0x7F; ++c)
    events.push_back({KeyEvent::Kind::kWhole, Key::kCharacter, 0, c});
  for (KeyEvent event : events) {
    for (uint8_t mods = 0; mods < 8; ++mods) {
      event.mods = mods;
      SCOPED_TRACE(testing::Message()
                   << "key " << static_cast<int>(event.key) << " character "
                   << static_cast<int>(event.character) << " mods " << static_cast<int>(mods));
      EXPECT_EQ(Shown(LineKeyOf(event)), Shown(ByBios(event)));
    }
  }
}

TEST(LineKeys, TextOutsideAsciiIsItsCodeAndAReleaseIsNothing) {
  EXPECT_EQ(Shown(LineKeyOf({KeyEvent::Kind::kWhole, Key::kCharacter, 0, 0xE9})),
            Shown({LineInput::kKey, {StdKey::kCharacter, static_cast<char>(0x82)}}));
  EXPECT_EQ(LineKeyOf({KeyEvent::Kind::kWhole, Key::kCharacter, 0, 0x20AC}).kind,
            LineInput::kNothing);
  EXPECT_EQ(LineKeyOf({KeyEvent::Kind::kRelease, Key::kCharacter, 0, 'a'}).kind,
            LineInput::kNothing);
}

}  // namespace
}  // namespace pc
