// The key rules as tables of records in and actions out: a whole key held and let go, the
// terminal's repeat, the suspend key (whole and as real events, and not where Ctrl-C is a
// key), breaks and dropped keys while the screen cannot be seen, keys let go before a stop.
#include "platform/terminal/key_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace pc::term {
namespace {

using Kind = KeyEvent::Kind;
using Act = KeyAction::Kind;

KeyEvent Typed(char32_t c, uint8_t mods = 0) {
  return {Kind::kWhole, Key::kCharacter, mods, c};
}
KeyEvent Real(Kind kind, Key key, char32_t c = 0) {
  return {kind, key, 0, c};
}
KeyAction Codes(std::vector<uint8_t> codes) {
  return {Act::kScanCodes, std::move(codes)};
}

// One record at a time, or (for `release`) the held key let go when its time came.
struct Step {
  KeyEvent in;
  uint64_t at;
  std::vector<KeyAction> out;
  bool shown = true;
  bool ctrlCIsBreak = true;
  bool release = false;  // instead of `in`: ReleaseHeld as the frontend calls it when due
  bool lineInput = false;
};
struct Case {
  const char* name;
  std::vector<Step> steps;
};

const KeyEvent kCtrlZ = Typed('z', kWithCtrl);

void RunCase(const Case& c) {
  SCOPED_TRACE(c.name);
  KeyRules rules;
  rules.SetSuspendKey(kCtrlZ);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    SCOPED_TRACE(i);
    std::vector<KeyAction> out;
    if (s.release) {
      ASSERT_TRUE(rules.Holding());
      EXPECT_EQ(rules.ReleaseAt(), s.at);
      rules.ReleaseHeld(&out);
    } else {
      rules.Take(s.in, {s.at, s.shown, s.ctrlCIsBreak, s.lineInput}, &out);
    }
    EXPECT_EQ(out, s.out);
  }
}

TEST(KeyRules, AWholeKeyIsHeldAMomentAndTheTerminalsRepeatIsTypematic) {
  const Case cases[] = {
      {"the releases come when due",
       {{Typed('Q'), 100, {Codes({0x2A, 0x10})}},
        {{}, 100 + kKeyHoldMs, {Codes({0x90, 0xAA})}, true, true, true}}},
      {"the next key lets the one before go first",
       {{Typed('a'), 0, {Codes({0x1E})}},
        {Real(Kind::kWhole, Key::kUp), 10, {Codes({0x9E}), Codes({0xE0, 0x48})}},
        {{}, 10 + kKeyHoldMs, {Codes({0xE0, 0xC8})}, true, true, true}}},
      {"the same key again is its make alone, and holds it longer",
       {{Real(Kind::kWhole, Key::kDown), 0, {Codes({0xE0, 0x50})}},
        {Real(Kind::kWhole, Key::kDown), 30, {Codes({0xE0, 0x50})}},
        {{}, 30 + kKeyHoldMs, {Codes({0xE0, 0xD0})}, true, true, true}}},
      {"real events pass as they are and hold nothing",
       {{Real(Kind::kPress, Key::kCharacter, 'k'), 0, {Codes({0x25})}},
        {Real(Kind::kRelease, Key::kCharacter, 'k'), 5, {Codes({0xA5})}}}},
      {"a character without a key, and one the PC cannot show",
       {{Typed('x'), 0, {Codes({0x2D})}},
        {Typed(U'\u00e9'), 1, {Codes({0xAD}), {Act::kCharacter, {}, 0x82}}},
        {Typed(U'\u20ac'), 2, {}}}},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST(KeyRules, TheSuspendKeyStopsOnlyWhereCtrlCIsTheBreak) {
  const Case cases[] = {
      {"whole", {{kCtrlZ, 0, {{Act::kSuspend}}}}},
      {"a program that takes Ctrl-C as a key gets Ctrl-Z as one",
       {{kCtrlZ, 0, {Codes({0x1D, 0x2C})}, true, false}}},
      {"real events: the key pressed while Ctrl is down",
       {{Real(Kind::kPress, Key::kLeftCtrl), 0, {Codes({0x1D})}},
        {Real(Kind::kPress, Key::kCharacter, 'z'), 1, {{Act::kSuspend}}}}},
      {"real events: the key alone is a key",
       {{Real(Kind::kPress, Key::kCharacter, 'z'), 0, {Codes({0x2C})}}}},
      {"Alt with it is another key",
       {{Typed('z', kWithCtrl | kWithAlt), 0, {Codes({0x1D, 0x38, 0x2C})}}}},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST(KeyRules, WhileTheScreenCannotBeSeenOnlyABreakCounts) {
  const Case cases[] = {
      {"Ctrl-C and Ctrl-Break break; a burst of other keys rings once",
       {{Typed('c', kWithCtrl), 0, {{Act::kBreak}}, false},
        // Without Ctrl, Pause is a key like any other: the first of a burst rings.
        {Real(Kind::kWhole, Key::kPause), 1, {{Act::kBell}}, false},
        {{Kind::kWhole, Key::kPause, kWithCtrl, 0}, 2, {{Act::kBreak}}, false},
        {Typed('a'), 3, {}, false},
        {Typed(U'\u00e9'), 500, {}, false},
        {Typed('b'), 500 + kKeyBurstGapMs, {{Act::kBell}}, false}}},
      {"the first dropped key rings", {{Typed('a'), 0, {{Act::kBell}}, false}}},
      {"real events: Ctrl held with C breaks, the releases are no keys",
       {{Real(Kind::kPress, Key::kRightCtrl), 0, {{Act::kBell}}, false},
        {Real(Kind::kPress, Key::kCharacter, 'c'), 1, {{Act::kBreak}}, false},
        {Real(Kind::kRelease, Key::kCharacter, 'c'), 2, {}, false},
        {Real(Kind::kRelease, Key::kRightCtrl), 3, {}, false},
        {Real(Kind::kPress, Key::kCharacter, 'c'), 4000, {{Act::kBell}}, false}}},
      {"Ctrl-C with Shift is no break", {{Typed('C', kWithCtrl), 0, {{Act::kBell}}, false}}},
  };
  for (const Case& c : cases) RunCase(c);
}

// Before a stop every key the program was given is let go: the held one, and Ctrl where
// real events said it is down.
TEST(KeyRules, AStopLetsGoOfEveryKey) {
  KeyRules rules;
  std::vector<KeyAction> out;
  rules.Take(Real(Kind::kPress, Key::kLeftCtrl), {0, true, true}, &out);
  rules.Take(Real(Kind::kPress, Key::kRightCtrl), {0, true, true}, &out);
  rules.Take(Typed('a'), {0, true, true}, &out);
  out.clear();
  rules.LetGoAll(&out);
  EXPECT_EQ(out, (std::vector<KeyAction>{Codes({0x9E}), Codes({0x9D}), Codes({0xE0, 0x9D})}));
  EXPECT_FALSE(rules.Holding());
  out.clear();
  rules.LetGoAll(&out);
  EXPECT_TRUE(out.empty());
}

TEST(KeyRules, ACtrlArrowTypedWholeShowsTheTerminalSendsThemApart) {
  KeyRules rules;
  std::vector<KeyAction> out;
  rules.Take(Real(Kind::kWhole, Key::kUp), {0, true, true}, &out);
  rules.Take(Real(Kind::kPress, Key::kUp), {0, true, true}, &out);
  EXPECT_FALSE(rules.CtrlArrowSeen());
  rules.Take({Kind::kWhole, Key::kDown, kWithCtrl, 0}, {0, true, true}, &out);
  EXPECT_TRUE(rules.CtrlArrowSeen());
}

// Pasted records: text for a line being read, up to the paste's first line end, which
// never ends the line; no answer anywhere else. One bell a paste for what it could not give.
KeyEvent Pasted(char32_t c, uint32_t paste) {
  KeyEvent e = Typed(c);
  e.paste = paste;
  return e;
}
KeyEvent PastedKey(Key key, uint32_t paste) {
  KeyEvent e{Kind::kWhole, key, 0, 0};
  e.paste = paste;
  return e;
}

TEST(KeyRules, APasteIsTextForALineAndNoAnswerElsewhere) {
  const KeyAction bell{Act::kBell};
  const auto line = [](KeyEvent in, uint64_t at, std::vector<KeyAction> out) {
    Step step{in, at, std::move(out)};
    step.lineInput = true;
    return step;
  };
  const Case cases[] = {
      {"a line being read takes the text and not its line end, nor Tab",
       {line(Pasted('a', 1), 0, {Codes({0x1E})}),
        line(PastedKey(Key::kTab, 1), 1, {}),
        line(Pasted('b', 1), 2, {Codes({0x9E}), Codes({0x30})}),
        line(PastedKey(Key::kEnter, 1), 3, {}),
        line(Pasted('c', 1), 4, {bell}),
        line(PastedKey(Key::kEnter, 1), 5, {}),
        line(Pasted('d', 1), 6, {}),
        // The next paste starts afresh; a key typed is a key.
        line(Pasted('e', 2), 7, {Codes({0xB0}), Codes({0x12})}),
        line(Typed('\r'), 8, {Codes({0x92}), Codes({0x1C})})}},
      {"a menu or a question takes none of it, and rings once a paste",
       {{Pasted('q', 1), 0, {bell}},
        {Pasted('y', 1), 1, {}},
        {PastedKey(Key::kEnter, 1), 2, {}},
        {Pasted('y', 2), 3, {bell}},
        {Typed('y'), 4, {Codes({0x15})}}}},
  };
  for (const Case& c : cases) RunCase(c);
}

}  // namespace
}  // namespace pc::term
