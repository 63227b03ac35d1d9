// The BIOS side of the keyboard: make/break sequences through interrupt 9 into the shift
// flags and the key buffer, hooks chained in front of the BIOS handler, and the typing
// table that scripts and frontends share.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "support/bios_read_key.h"

namespace pc {
namespace {

// Runs the codes through interrupt 9 on a freshly reset keyboard and reads the buffer out.
std::vector<Keystroke> Feed(const std::vector<uint8_t>& codes) {
  // Needed before every sequence, since some cases end with a modifier still held, which would
  // change how the next codes translate.
  ResetKeyboard();
  // All codes are posted and delivered before the first keystroke is read, so nothing drains the
  // buffer meanwhile. The full-buffer test depends on this.
  for (uint8_t code : codes) PostScanCode(code);
  while (HardwareEventsPending()) DeliverHardwareEvent();
  std::vector<Keystroke> keys;
  while (BiosKeyWaiting()) keys.push_back(BiosReadKey());
  return keys;
}

// The fields of a KeyPress are the make code, whether it is a grey key, and the modifiers. Cases
// built this way test the typing table together with the BIOS handler; cases with literal codes
// test the handler alone.
std::vector<uint8_t> Keys(KeyPress key) {
  return ScanCodesFor(key);
}

TEST(BiosKeyboard, TranslatesMakeCodesWithTheUsTables) {
  struct Case {
    const char* name;
    std::vector<uint8_t> codes;
    uint8_t character;
    uint8_t scan;
  };
  // Character 00h marks a key without a character, which only its scan value identifies. That
  // value need not be the make code: F1 makes 3Bh, but gives 54h with Shift, 5Eh with Ctrl and 68h
  // with Alt.
  const Case kCases[] = {
      {"a", {0x1E, 0x9E}, 'a', 0x1E},
      {"Shift+a", Keys({0x1E, false, kModShift}), 'A', 0x1E},
      {"right Shift+1", {0x36, 0x02, 0x82, 0xB6}, '!', 0x02},
      {"Ctrl+K", Keys({0x25, false, kModCtrl}), 0x0B, 0x25},
      {"Alt+A", Keys({0x1E, false, kModAlt}), 0x00, 0x1E},
      {"Alt+1", Keys({0x02, false, kModAlt}), 0x00, 0x78},
      {"Alt+Esc", Keys({kScanEsc, false, kModAlt}), 0x00, 0x01},
      {"Shift+Tab", Keys({kScanTab, false, kModShift}), 0x00, 0x0F},
      {"Enter", {0x1C, 0x9C}, 0x0D, 0x1C},
      {"F1", Keys({kScanF1}), 0x00, 0x3B},
      {"Shift+F1", Keys({kScanF1, false, kModShift}), 0x00, 0x54},
      {"Ctrl+F1", Keys({kScanF1, false, kModCtrl}), 0x00, 0x5E},
      {"Alt+F1", Keys({kScanF1, false, kModAlt}), 0x00, 0x68},
      {"F11", Keys({kScanF11}), 0x00, 0x85},
      {"F12", Keys({kScanF12}), 0x00, 0x86},
      {"keypad Up", Keys({kScanUp}), 0x00, 0x48},
      {"grey Up: E0h read as 00h", Keys({kScanUp, true}), 0x00, 0x48},
      {"Ctrl+keypad Up", Keys({kScanUp, false, kModCtrl}), 0x00, 0x8D},
      {"Ctrl+grey Up", Keys({kScanUp, true, kModCtrl}), 0x00, 0x8D},
      {"Ctrl+grey Down", Keys({kScanDown, true, kModCtrl}), 0x00, 0x91},
      {"Ctrl+Left", Keys({kScanLeft, true, kModCtrl}), 0x00, 0x73},
      {"Ctrl+Right", Keys({kScanRight, false, kModCtrl}), 0x00, 0x74},
      {"Ctrl+End", Keys({kScanEnd, true, kModCtrl}), 0x00, 0x75},
      {"Ctrl+PgDn", Keys({kScanPgDn, true, kModCtrl}), 0x00, 0x76},
      {"Ctrl+Home", Keys({kScanHome, true, kModCtrl}), 0x00, 0x77},
      {"Ctrl+PgUp", Keys({kScanPgUp, true, kModCtrl}), 0x00, 0x84},
      {"Alt+grey Del", Keys({kScanDel, true, kModAlt}), 0x00, 0xA3},
      {"keypad Enter keeps its character", Keys({kScanEnter, true}), 0x0D, 0xE0},
      {"right Ctrl (E0h 1Dh) is Ctrl", {0xE0, 0x1D, 0x2E, 0xAE, 0xE0, 0x9D}, 0x03, 0x2E},
      {"fake shift of a grey key is ignored", {0xE0, 0x2A, 0xE0, 0x47, 0xE0, 0xC7}, 0x00, 0x47},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<Keystroke> keys = Feed(c.codes);
    // Break codes and modifiers must add no keystroke of their own. The assertion also guards the
    // element access below it.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].character, c.character);
    EXPECT_EQ(keys[0].scan, c.scan);
    // The fake shift case depends on this check too: its E0h 2Ah has no matching break code, so if
    // it counted as left Shift, the flag would still be set here.
    EXPECT_EQ(BiosShiftFlags(), 0) << "every modifier was released";
  }
  breakPending = false;
}

TEST(BiosKeyboard, ShiftFlagsFollowMakesAndBreaks) {
  struct Case {
    std::vector<uint8_t> codes;
    uint8_t flags;
  };
  // Each flag follows its own key. After 1Dh, 38h, 9Dh only Alt is left, and after 2Ah, 36h, AAh
  // the right Shift stays held although the left one was released. Both Alt keys share one flag.
  const Case kCases[] = {
      {{0x36}, kRightShiftHeld},
      {{0x2A}, kLeftShiftHeld},
      {{0x1D}, kCtrlHeld},
      {{0x38}, kAltHeld},
      {{0xE0, 0x38}, kAltHeld},
      {{0x1D, 0x38, 0x2A}, kCtrlHeld | kAltHeld | kLeftShiftHeld},
      {{0x1D, 0x38, 0x9D}, kAltHeld},
      {{0x2A, 0x36, 0xAA}, kRightShiftHeld},
  };
  for (const Case& c : kCases) {
    Feed(c.codes);
    EXPECT_EQ(BiosShiftFlags(), c.flags);
  }
}

TEST(BiosKeyboard, TypematicRepeatsAndModifierChangesBetweenThem) {
  // Each make gives a keystroke in the shift state of that moment: two repeats give a and a, the
  // one between 2Ah and AAh gives A, the one after it a. The final 9Eh gives nothing.
  std::vector<Keystroke> keys = Feed({0x1E, 0x1E, 0x2A, 0x1E, 0xAA, 0x1E, 0x9E});
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].character, 'a');
  EXPECT_EQ(keys[1].character, 'a');
  EXPECT_EQ(keys[2].character, 'A');
  EXPECT_EQ(keys[3].character, 'a');
}

TEST(BiosKeyboard, FullBufferDropsTheNewKeystroke) {
  std::vector<uint8_t> codes;
  // With no break codes between them, these count as typematic repeats, one keystroke each.
  for (int i = 0; i < 16; ++i) codes.push_back(0x1E);  // sixteen a
  codes.push_back(0x30);                               // b, one too many
  std::vector<Keystroke> keys = Feed(codes);
  ASSERT_EQ(keys.size(), 16u);
  // Tells which end loses: had the oldest keystroke made room, the last one would be b.
  EXPECT_EQ(keys.back().character, 'a');
}

TEST(BiosKeyboard, CtrlCIsAKeystrokeAndCtrlBreakRaisesTheBreakFlag) {
  breakPending = false;
  std::vector<Keystroke> keys = Feed(Keys({0x2E, false, kModCtrl}));
  EXPECT_FALSE(breakPending);  // the console, not the BIOS, takes a Ctrl-C for a break
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].character, 0x03);

  breakPending = false;
  // Ctrl down, E0h 46h and its release, Ctrl up. Unlike Ctrl-C, this leaves no keystroke behind,
  // so the flag is its only trace.
  keys = Feed({0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D});
  EXPECT_TRUE(breakPending);
  EXPECT_TRUE(keys.empty());
  breakPending = false;
}

// A hook as a program installs one: it looks at the controller, then chains.
InterruptHandler previousHandler = nullptr;
struct Seen {
  uint8_t code;
  bool ctrl;
};
std::vector<Seen> seen;
void WatchingHook() {
  uint8_t control = InPort(kSystemControlPort);
  // Writes the port back with bit 7 cleared and the other bits as they were read.
  OutPort(kSystemControlPort, static_cast<uint8_t>(control & 0x7F));
  // Recorded before chaining, so the flags are those left by the codes before this one. Reading
  // the data port here does not use the code up: the BIOS handler still gets it.
  seen.push_back({InPort(kKeyboardDataPort), (BiosShiftFlags() & kCtrlHeld) != 0});
  previousHandler();
}

TEST(InterruptNine, ChainedHookSeesEveryCodeAndTheBiosStillGetsTheKey) {
  ResetKeyboard();
  seen.clear();
  // Must be fetched before the hook is installed; otherwise the hook would chain to itself without
  // end.
  previousHandler = GetIntVec(kKeyboardInterrupt);
  EXPECT_EQ(previousHandler, &BiosKeyboardHandler);
  SetIntVec(kKeyboardInterrupt, WatchingHook);
  for (uint8_t code : Keys({kScanUp, true, kModCtrl})) PostScanCode(code);
  while (HardwareEventsPending()) DeliverHardwareEvent();

  // The hook runs before the BIOS handler, so it sees Ctrl held from the code after its make.
  const std::vector<std::pair<uint8_t, bool>> expected = {
      {0x1D, false}, {0xE0, true}, {0x48, true}, {0xE0, true}, {0xC8, true}, {0x9D, true}};
  // The loop below indexes both lists by the same number, so a difference in length has to stop
  // the test here.
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].code, expected[i].first) << i;
    EXPECT_EQ(seen[i].ctrl, expected[i].second) << i;
  }
  ASSERT_TRUE(BiosKeyWaiting());
  Keystroke key = BiosReadKey();
  EXPECT_EQ(key.character, 0x00);
  EXPECT_EQ(key.scan, 0x8D);
  EXPECT_EQ(BiosShiftFlags(), 0);
}

TEST(KeyForCharacter, FindsTheKeyAndShiftOfUsCharacters) {
  struct Case {
    uint8_t character;
    uint8_t make;
    uint8_t mods;
  };
  // Control characters with a key of their own get that key: 0Dh is Enter, not Ctrl+M, and 08h is
  // Backspace, not Ctrl+H. The others become Ctrl with a letter, so 0Bh is Ctrl+K and 0Ah is
  // Ctrl+J.
  constexpr Case kCases[] = {
      {'a', 0x1E, 0},         {'A', 0x1E, kModShift},
      {'1', 0x02, 0},         {'!', 0x02, kModShift},
      {'*', 0x09, kModShift}, {'-', 0x0C, 0},
      {' ', kScanSpace, 0},   {'\r', kScanEnter, 0},
      {'\t', kScanTab, 0},    {'\b', kScanBackspace, 0},
      {0x1B, kScanEsc, 0},    {0x0B, 0x25, kModCtrl},
      {0x0A, 0x24, kModCtrl}, {'~', 0x29, kModShift},
  };
  for (const Case& c : kCases) {
    KeyPress key{};
    ASSERT_TRUE(KeyForCharacter(c.character, &key)) << static_cast<int>(c.character);
    EXPECT_EQ(key.make, c.make) << static_cast<int>(c.character);
    EXPECT_EQ(key.mods, c.mods) << static_cast<int>(c.character);
    EXPECT_FALSE(key.grey);
  }
  KeyPress none{};
  EXPECT_FALSE(KeyForCharacter(0xE0, &none));  // α has no key
}

TEST(KeyForCharacter, SequencePutsModifiersAroundTheKey) {
  // Modifiers are released in the reverse of the order they were pressed. A grey key has E0h
  // before its make and again before its break, which is the make with bit 7 set: 48h becomes C8h.
  EXPECT_EQ(ScanCodesFor({kScanUp, true, kModCtrl | kModShift}),
            (std::vector<uint8_t>{0x1D, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xAA, 0x9D}));
}

}  // namespace
}  // namespace pc
