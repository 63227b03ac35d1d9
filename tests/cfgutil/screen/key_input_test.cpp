// Key input: GetKey's upper case, extended keys and the Esc with a key behind it, the
// yes/no question's transcript, and decimal text.
#include "cfgutil/screen/key_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfgutil/screen/screen.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/timer.h"
#include "support/screen_session.h"

namespace {

TEST(GetKey, DeliversUpperCaseExtendedKeysAsZeroAndEscWithKeyBehindAsZero) {
  struct Case {
    const char* name;
    const char* typedFirst;
    std::vector<pc::KeyPress> pressed;  // after typedFirst
    const char* typedLast;
    bool typeAhead;  // every key is in the buffer before the first GetKey
    std::vector<uint8_t> lastKeys;
  };
  const pc::KeyPress kDown{pc::kScanDown, true};
  const Case kCases[] = {
      {"letter", "y", {}, "", false, {'Y'}},
      {"digit", "1", {}, "", false, {'1'}},
      {"Enter", "\r", {}, "", false, {0x0D}},
      {"lone Esc", "\x1b", {}, "", false, {0x1B}},
      {"Esc with a key behind it", "\x1bxq", {}, "", true, {0, 'Q'}},
      {"extended key leaves its scan code", "", {kDown}, "", false, {0, 'P'}},
      {"Esc with an extended key behind it drops both halves",
       "\x1b",
       {kDown},
       "q",
       true,
       {0, 'Q'}},
  };
  for (const Case& c : kCases) {
    pc::HeadlessSession session;
    session.Type(c.typedFirst);
    for (const pc::KeyPress& key : c.pressed) session.Press(key);
    session.Type(c.typedLast);
    std::vector<uint8_t> got;
    screen_test::RunInSession(session, [&] {
      if (c.typeAhead) screen_test::DeliverPendingEvents();
      for (std::size_t i = 0; i < c.lastKeys.size(); ++i) {
        cfg::GetKey();
        got.push_back(cfg::lastKey);
      }
    });
    EXPECT_EQ(got, c.lastKeys) << c.name;
  }
}

// GetPlainKey drops the code behind an extended key, and only that: after an Esc that took
// the key behind it along, the next key is still there.
TEST(GetPlainKey, DropsTheCodeBehindAnExtendedKeyOnly) {
  struct Case {
    const char* name;
    std::vector<pc::KeyPress> pressed;  // before typed
    const char* typed;
    std::vector<uint8_t> lastKeys;
  };
  const Case kCases[] = {
      {"Down, then q", {{pc::kScanDown, true}}, "q", {0, 'Q'}},
      {"Alt+] is no Esc", {{0x1B, false, pc::kModAlt}}, "n", {0, 'N'}},
      {"Esc with a key behind it, then q", {}, "\x1bxq", {0, 'Q'}},
  };
  for (const Case& c : kCases) {
    pc::HeadlessSession session;
    for (const pc::KeyPress& key : c.pressed) session.Press(key);
    session.Type(c.typed);
    std::vector<uint8_t> got;
    screen_test::RunInSession(session, [&] {
      screen_test::DeliverPendingEvents();
      for (std::size_t i = 0; i < c.lastKeys.size(); ++i) {
        cfg::GetPlainKey();
        got.push_back(cfg::lastKey);
      }
    });
    EXPECT_EQ(got, c.lastKeys) << c.name;
  }
}

TEST(AskYesNo, WritesQuestionIgnoresOtherKeysAndAnswers) {
  using screen_test::kAlt2;
  using screen_test::kAltF7;
  using screen_test::kShiftF6;
  struct Case {
    std::vector<pc::KeyPress> pressed;  // before typed
    const char* typed;
    bool answer;
    uint8_t lastKey;
    const char* line;
  };
  const Case kCases[] = {
      {{}, "Xn", false, 'N', "Do you wish to change anything? (Y/N) No"},
      {{}, "1\ry", true, 'Y', "Do you wish to change anything? (Y/N) Yes"},
      // Extended keys whose codes read as letters are no answer.
      {{kShiftF6, kAlt2, {pc::kScanDown, true}},
       "n",
       false,
       'N',
       "Do you wish to change anything? (Y/N) No"},
      {{kAltF7}, "y", true, 'Y', "Do you wish to change anything? (Y/N) Yes"},
  };
  for (const Case& c : kCases) {
    pc::HeadlessSession session;
    for (const pc::KeyPress& key : c.pressed) session.Press(key);
    session.Type(c.typed);
    bool answer = !c.answer;
    uint8_t lastKey = 0;
    uint64_t startedAt = 0, endedAt = 0;
    screen_test::RunInSession(session, [&] {
      cfg::HideCursor();
      startedAt = pc::Millis();
      answer = cfg::AskYesNo("Do you wish to change anything");
      endedAt = pc::Millis();
      lastKey = cfg::lastKey;
    });
    const std::string line(c.line);
    EXPECT_EQ(session.Row(1).substr(0, line.size() + 1), line + " ") << c.typed;
    EXPECT_EQ(session.AttrAt(1, 1), 0x07) << c.typed;
    EXPECT_EQ(answer, c.answer) << c.typed;
    EXPECT_EQ(lastKey, c.lastKey) << c.typed;
    ASSERT_FALSE(session.CursorShapes().empty());
    EXPECT_EQ(session.CursorShapes().back().startLine, 0x06) << c.typed;
    EXPECT_GE(endedAt - startedAt, 30u) << c.typed;
    EXPECT_TRUE(session.Tones().empty()) << "other keys are ignored without a sound";
  }
}

TEST(IntToText, DecimalWithoutPaddingAndWithMinus) {
  struct Case {
    int16_t n;
    const char* text;
  };
  constexpr Case kCases[] = {
      {0, "0"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}, {10, "10"}};
  for (const Case& c : kCases) EXPECT_EQ(cfg::IntToText(c.n), c.text);
}

}  // namespace
