// The defaults editor: the answer replaces resetColorsAtEnd, every answer counts as a
// change, and Esc is no way out.
#include "cfgutil/options/defaults.h"

#include <gtest/gtest.h>

#include <string>

#include "options_session.h"

namespace {

using options_test::After;
using options_test::RunEditor;
using options_test::TrimRight;
using screen_test::CellText;

TEST(DefaultsScreen, AnswerReplacesTheFieldAndAlwaysCountsAsAChange) {
  struct Case {
    const char* name;
    uint8_t stored;
    const char* typed;
    uint8_t field;
  };
  constexpr Case kCases[] = {
      {"yes over yes", 1, "y", 1},
      {"no over yes", 1, "n", 0},
      {"no over no", 0, "N", 0},
      {"yes over a hand-patched 7", 7, "Y", 1},
      {"Esc and other keys are no answer", 0, "\x1bq\ry", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    std::string title, question;
    s.Then([&] {
      title = TrimRight(CellText(s, 3, 3, 76));
      question = TrimRight(CellText(s, 3, 5, 76));
    });
    s.Type(c.typed);
    const After after =
        RunEditor(s, cfg::DefaultsScreen, [&] { cfg::configArea.resetColorsAtEnd = c.stored; });
    EXPECT_EQ(title, "Quorvel Defaults:");
    const std::string kQuestion = "Should colors be reset on the end of Ansi files? (Y/N)";
    EXPECT_EQ(question, kQuestion);
    EXPECT_EQ(after.area.resetColorsAtEnd, c.field);
    EXPECT_TRUE(after.changesMade);
    EXPECT_EQ(after.windowsOpen, 0);
  }
}

}  // namespace
