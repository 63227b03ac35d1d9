// The help directory editor: the rules that work a typed line into helpPath, the zero bytes
// behind a shorter path, a path too long for the field refused and read again, a
// hand-patched length shown clamped and kept, and the window as it stands.
#include "cfgutil/options/help_directory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "options_session.h"

namespace {

using cfg::HelpLine;
using options_test::After;
using options_test::kBeepHz;
using options_test::RunEditor;
using options_test::TonesOf;
using options_test::TrimRight;
using screen_test::CellText;

TEST(WorkHelpLine, PeriodBlanksUpperCaseClosingBackslashAndTheFieldsLength) {
  struct Case {
    std::string line;
    HelpLine result;
    std::string path;
  };
  const std::string k63(63, 'A');
  const Case kCases[] = {
      {"", HelpLine::kUnchanged, ""},
      {".", HelpLine::kPath, ""},
      {"   ", HelpLine::kPath, ""},
      {". ", HelpLine::kPath, ".\\"},
      {"..", HelpLine::kPath, "..\\"},
      {"c:\\tools\\help", HelpLine::kPath, "C:\\TOOLS\\HELP\\"},
      {"C:", HelpLine::kPath, "C:\\"},
      {"C:\\", HelpLine::kPath, "C:\\"},
      {"  d:\\x y  ", HelpLine::kPath, "  D:\\X Y\\"},
      {"c:\\\x84t\xE9", HelpLine::kPath, "C:\\\x84T\xE9\\"},  // only a..z change
      {k63, HelpLine::kPath, k63 + "\\"},
      {k63 + "\\", HelpLine::kPath, k63 + "\\"},
      {k63 + "B", HelpLine::kTooLong, ""},  // 64 characters and no room for the "\"
      {k63 + "\\\\", HelpLine::kTooLong, ""},
      {k63 + "\\" + std::string(40, ' '), HelpLine::kPath, k63 + "\\"},
  };
  for (const Case& c : kCases) {
    std::string path = "unchanged";
    EXPECT_EQ(cfg::WorkHelpLine(c.line, &path), c.result) << c.line;
    if (c.result == HelpLine::kPath) {
      EXPECT_EQ(path, c.path) << c.line;
    }
  }
}

// The field as bytes: length byte, then 64 character bytes.
std::string FieldBytes(const cfg::ConfigArea& area) {
  return std::string(reinterpret_cast<const char*>(area.helpPath), sizeof area.helpPath);
}
std::string Field(uint8_t length, const std::string& characters, char filler) {
  std::string field(65, filler);
  field[0] = static_cast<char>(length);
  field.replace(1, characters.size(), characters);
  return field;
}

TEST(HelpDirectoryScreen, TypedLinesReachTheFieldAsWorked) {
  const std::string k64(64, 'P');
  struct Case {
    const char* name;
    std::string stored;  // the whole field before
    std::string typed;
    std::string field;  // the whole field after
    bool changed;
    int beeps;
  };
  const std::string longOld = Field(20, "C:\\A\\LONGER\\PATH\\XY\\", '\x55');
  const Case kCases[] = {
      {"Enter leaves it", longOld, "\r", longOld, false, 0},
      {"period: the current directory", longOld, ".\r", Field(0, std::string(63, '\0'), '\x55'),
       true, 0},
      {"a shorter path: zero bytes behind it up to the 63rd", longOld, "C:\\A\\\r",
       Field(5, "C:\\A\\" + std::string(58, '\0'), '\x55'), true, 0},
      {"upper case and the closing backslash", longOld, "c:\\tools\\help\r",
       Field(14, "C:\\TOOLS\\HELP\\" + std::string(49, '\0'), '\x55'), true, 0},
      {"the same path again is a change", Field(3, "C:\\" + std::string(61, '\0'), '\0'), "C:\r",
       Field(3, "C:\\" + std::string(61, '\0'), '\0'), true, 0},
      {"64 characters fill the field", longOld, std::string(63, 'q') + "\\\r",
       Field(64, std::string(63, 'Q') + "\\", '\0'), true, 0},
      {"a path too long for the field is refused and read again", longOld,
       std::string(64, 'q') + "\rd:\\\r", Field(3, "D:\\" + std::string(60, '\0'), '\x55'), true,
       1},
      {"a line past the field is refused", longOld, std::string(90, 'r') + "\r\r", longOld, false,
       1},
      {"a hand-patched length is kept unless a path comes", Field(90, k64, '\0'), "\r",
       Field(90, k64, '\0'), false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    s.Type(c.typed);
    const After after = RunEditor(s, cfg::HelpDirectoryScreen, [&] {
      std::memcpy(cfg::configArea.helpPath, c.stored.data(), sizeof cfg::configArea.helpPath);
    });
    EXPECT_EQ(FieldBytes(after.area), c.field);
    EXPECT_EQ(after.changesMade, c.changed);
    EXPECT_EQ(TonesOf(s, kBeepHz), c.beeps);
    EXPECT_EQ(after.windowsOpen, 0);
    EXPECT_EQ(TrimRight(s.Screen()).find_first_not_of(" \n"), std::string::npos)
        << "the window and the paragraph are gone";
  }
}

TEST(HelpDirectoryScreen, WindowShowsThePathCutToItsLineAndTheInputNeverScrolls) {
  struct Case {
    const char* name;
    std::string stored;
    std::string shown;  // row 9 from column 10
  };
  const std::string k64 = std::string(60, 'L') + "END\\";
  const std::string kCut = "Current Path is: " + std::string(42, 'L') + "\xAF";  // "»"
  const Case kCases[] = {
      {"empty", Field(0, "", '\0'), "Current Path is: <current directory>"},
      {"a path", Field(3, "C:\\", '\0'), "Current Path is: C:\\"},
      {"43 characters fill the line", Field(43, std::string(42, 'M') + "\\", '\0'),
       "Current Path is: MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM\\"},
      {"44 characters, cut with the mark", Field(44, std::string(43, 'L') + "\\", '\0'), kCut},
      {"64 characters, cut with the mark", Field(64, k64, '\0'), kCut},
      {"a hand-patched length of 90, clamped", Field(90, k64, '\0'), kCut},
      {"control bytes shown as their glyphs", Field(12, "C:\\\r\n\r\n\r\n\aX\\", '\0'),
       "Current Path is: C:\\\r\n\r\n\r\n\aX\\"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    std::vector<std::string> window;
    uint8_t labelAttr = 0, pathAttr = 0, periodAttr = 0, markAttr = 0;
    std::string paragraph;
    s.Then([&] {
      for (int row = 7; row <= 14; ++row) window.push_back(TrimRight(CellText(s, 10, row, 61)));
      labelAttr = s.AttrAt(10, 9);
      pathAttr = s.AttrAt(27, 9);
      markAttr = s.AttrAt(69, 9);
      periodAttr = s.AttrAt(36, 11);
      paragraph = TrimRight(s.Row(21));
    });
    // Two full input rows' worth: the echo stops one cell short, nothing scrolls.
    s.Type(std::string(130, 'z'));
    std::vector<std::string> typing;
    s.Then([&] {
      for (int row = 11; row <= 14; ++row) typing.push_back(TrimRight(CellText(s, 10, row, 61)));
    });
    s.Type("\r\r");
    RunEditor(s, cfg::HelpDirectoryScreen, [&] {
      std::memcpy(cfg::configArea.helpPath, c.stored.data(), sizeof cfg::configArea.helpPath);
    });
    ASSERT_EQ(window.size(), 8u);
    EXPECT_EQ(window[0], "Change Directory for Help File:");
    EXPECT_EQ(window[1], "");
    EXPECT_EQ(window[2], c.shown);
    EXPECT_EQ(window[3], "");
    EXPECT_EQ(window[4], "Enter new path, a period (.) to use current directory,");
    EXPECT_EQ(window[5], "or press [ENTER] to leave unchanged:");
    EXPECT_EQ(window[6], "");
    EXPECT_EQ(window[7], "");
    EXPECT_EQ(labelAttr, 0x07);
    EXPECT_EQ(pathAttr, 0x0F);
    // The mark stands in plain text, so a "»" of the path itself is told from it.
    if (c.shown.size() == kCut.size()) {
      EXPECT_EQ(markAttr, c.shown == kCut ? 0x07 : 0x0F);
    }
    EXPECT_EQ(TonesOf(s, options_test::kBellHz), 0);
    EXPECT_EQ(periodAttr, 0x0F);
    EXPECT_FALSE(paragraph.empty());
    ASSERT_EQ(typing.size(), 4u);
    EXPECT_EQ(typing[0], "Enter new path, a period (.) to use current directory,");
    EXPECT_EQ(typing[1], "or press [ENTER] to leave unchanged:");
    EXPECT_EQ(typing[2], std::string(61, 'z'));
    EXPECT_EQ(typing[3], std::string(60, 'z'));
  }
}

}  // namespace
