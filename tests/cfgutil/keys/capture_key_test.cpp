// Key capture: one table of keys typed and the key string they store, each run typed slowly
// (every key read before the next arrives) and arriving in one burst (every key already
// waiting in the key buffer when the capture starts), with the same result both ways.
#include "cfgutil/keys/capture_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfgutil/keys/key_name.h"
#include "platform/headless/headless.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

namespace {

using pc::KeyPress;
using test_support::Bytes;

KeyPress Char(char c) {
  KeyPress key{};
  EXPECT_TRUE(pc::KeyForCharacter(static_cast<uint8_t>(c), &key)) << c;
  return key;
}
KeyPress Ctrl(char letter) {
  return Char(static_cast<char>(letter - '@'));
}
KeyPress F(int n) {
  return {static_cast<uint8_t>(pc::kScanF1 + n - 1)};
}
const KeyPress kEnter = Char('\r');
const KeyPress kBackspace = Char('\b');
const KeyPress kEsc = Char('\x1b');
const KeyPress kAltA{0x1E, false, pc::kModAlt};
const KeyPress kCtrl2{0x03, false, pc::kModCtrl};  // what a terminal's Ctrl+Space becomes

struct Case {
  const char* name;
  std::vector<KeyPress> keys;  // Enter included
  std::string stored;
};

// The capture runs on line 3 of a list area at columns 2..79, rows 4..22, as on the screen.
constexpr int kLine = 3;
constexpr int kScreenRow = 4 + kLine - 1;
constexpr int kNameColumn = 2 + cfg::kKeyColumn - 1;

struct Outcome {
  int exitCode;
  std::string stored;
  std::string shown;
  bool ctrlCIsBreakAfter;
};

Outcome Capture(const std::vector<KeyPress>& keys, bool burst) {
  static std::string stored;
  static bool ctrlCIsBreakAfter;
  static bool deliverFirst;
  stored.clear();
  deliverFirst = burst;
  pc::HeadlessSession s;
  for (const KeyPress& key : keys) {
    s.Press(key);
    if (!burst) s.Then([] {});  // the capture reads this key before the next one comes
  }
  Outcome outcome{};
  outcome.exitCode = screen_test::RunInSession(s, [] {
    pc::Window(2, 4, 79, 22);
    pc::TextAttr = 0x0F;
    if (deliverFirst) screen_test::DeliverPendingEvents(400);
    stored = cfg::CaptureKey(kLine);
    ctrlCIsBreakAfter = pc::ctrlCIsBreak;
  });
  outcome.stored = stored;
  outcome.shown = screen_test::CellText(s, kNameColumn, kScreenRow, 79 - kNameColumn + 1);
  outcome.ctrlCIsBreakAfter = ctrlCIsBreakAfter;
  return outcome;
}

TEST(CaptureKey, SlowAndBurstTypingStoreTheSameKey) {
  const Case cases[] = {
      {"Enter at once", {kEnter}, ""},
      {"Alt+A", {kAltA, kEnter}, Bytes({0x00, 0x1E})},
      {"Ctrl+K F1", {Ctrl('K'), F(1), kEnter}, Bytes({0x0B, 0x00, 0x3B})},
      {"Ctrl+K Ctrl+K F1, then a plain and an extended key refused",
       {Ctrl('K'), Ctrl('K'), F(1), Char('!'), F(2), kEnter},
       Bytes({0x0B, 0x0B, 0x00, 0x3B})},
      {"three control keys, then F1 refused with its code",
       {Ctrl('A'), Ctrl('B'), Ctrl('Z'), F(1), kEnter},
       Bytes({0x01, 0x02, 0x1A})},
      {"letters, digits and Esc add nothing; ! and Space are kept",
       {Char('a'), Char('Z'), Char('5'), kEsc, Char('!'), Char(' '), kEnter},
       Bytes({0x21, 0x20})},
      {"F1 then Backspace takes both bytes; Backspace on nothing does nothing",
       {F(1), kBackspace, kBackspace, Char('\t'), kEnter},
       Bytes({0x09})},
      {"Backspace takes the extended key behind a control key whole",
       {Ctrl('K'), F(1), kBackspace, kEnter},
       Bytes({0x0B})},
      {"Ctrl+C is a key while capturing", {Ctrl('C'), kEnter}, Bytes({0x03})},
      // The enhanced codes come as 00h and the code, never with the grey keys' E0h.
      {"Ctrl+PgUp of the cursor pad",
       {{pc::kScanPgUp, true, pc::kModCtrl}, kEnter},
       Bytes({0x00, 0x84})},
      {"Alt+F12", {{pc::kScanF12, false, pc::kModAlt}, kEnter}, Bytes({0x00, 0x8C})},
      {"Ctrl with the keypad's +", {{0x4E, false, pc::kModCtrl}, kEnter}, Bytes({0x00, 0x90})},
      {"Ctrl+Space comes as Ctrl+2, an extended key", {kCtrl2, kEnter}, Bytes({0x00, 0x03})},
      // Typed ahead: with the keys waiting, each still takes its own turn.
      {"! and Enter together end the capture with !", {Char('!'), kEnter}, Bytes({0x21})},
      {"! with F1 and F2 behind it keeps F1 whole and refuses F2",
       {Char('!'), F(1), F(2), kEnter},
       Bytes({0x21, 0x00, 0x3B})},
      {"two Tabs and F1 fill the slot; F2 behind them is refused whole",
       {Char('\t'), Char('\t'), F(1), F(2), kEnter},
       Bytes({0x09, 0x09, 0x00, 0x3B})},
  };
  for (const Case& c : cases) {
    for (bool burst : {false, true}) {
      const Outcome o = Capture(c.keys, burst);
      const char* how = burst ? " (burst)" : " (slow)";
      EXPECT_EQ(o.exitCode, 0) << c.name << how;
      EXPECT_EQ(o.stored, c.stored) << c.name << how;
      const std::string name = cfg::KeyName(c.stored);
      EXPECT_EQ(o.shown, name + std::string(o.shown.size() - name.size(), ' ')) << c.name << how;
      EXPECT_TRUE(o.ctrlCIsBreakAfter) << c.name << how;
    }
  }
}

}  // namespace
