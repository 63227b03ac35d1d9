// The memory usage editor: the number syntax, the allocation as shown (unsigned, with its
// bytes in 32 bits), the silent re-prompts, the rounding to hundreds, and changesMade only
// for values that differ from those on entry.
#include "cfgutil/options/memory_usage.h"

#include <gtest/gtest.h>

#include <string>

#include "options_session.h"

namespace {

using options_test::After;
using options_test::RunEditor;
using options_test::TrimRight;
using screen_test::CellText;

TEST(ParseNumber, BlanksSignAndDigitsWithinSixteenBits) {
  struct Case {
    const char* text;
    bool ok;
    int16_t value;
  };
  constexpr Case kCases[] = {
      {"8", true, 8},      {"  8", true, 8},    {"+8", true, 8},        {"-5", true, -5},
      {"0", true, 0},      {"007", true, 7},    {"32767", true, 32767}, {"-32768", true, -32768},
      {"32768", false, 0}, {"99999", false, 0}, {"", false, 0},         {"   ", false, 0},
      {"-", false, 0},     {"abc", false, 0},   {"8 ", false, 0},       {"1x", false, 0},
      {"1 2", false, 0},   {"+-1", false, 0},   {"1.5", false, 0},      {"$10", false, 0},
  };
  for (const Case& c : kCases) {
    int16_t value = 99;
    EXPECT_EQ(cfg::ParseNumber(c.text, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(MemoryUsageScreen, NumbersReadAgainUntilInRangeAndRoundedToHundreds) {
  struct Case {
    const char* name;
    const char* typed;
    uint16_t layers, entries;
    bool changed;
  };
  constexpr Case kCases[] = {
      {"N at once", "n", 8, 16000, false},
      {"0, 9 and abc refused, 2 taken; 250 is 300", "y0\r9\rabc\r2\r250\rn", 2, 300, true},
      {"199 and 16001 refused, 15901 is 16000", "y1\r199\r16001\r15901\rn", 1, 16000, true},
      {"200 stays 200", "y8\r200\rn", 8, 200, true},
      {"blanks and a sign", "y  +3\r 1000\rn", 3, 1000, true},
      {"too long for the field's six characters", "y1234567\r4\r-300\r12345\rn", 4, 12400, true},
      {"8 to 4 and back is no change", "y4\r500\ry8\r16000\rn", 8, 16000, false},
      {"the same values again is no change", "y8\r15901\rn", 8, 16000, false},
      {"Esc at a prompt clears the line",
       "y7\x1b"
       "5\r300\rn",
       5, 300, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    s.Type(c.typed);
    const After after = RunEditor(s, cfg::MemoryUsageScreen);
    EXPECT_EQ(after.area.pageLayers, c.layers);
    EXPECT_EQ(after.area.animationEntries, c.entries);
    EXPECT_EQ(after.changesMade, c.changed);
    EXPECT_TRUE(s.Tones().empty()) << "no beep, no message";
    EXPECT_EQ(after.windowsOpen, 0);
  }
}

TEST(MemoryUsageScreen, AllocationShownUnsignedWithItsBytes) {
  struct Case {
    const char* name;
    uint16_t layers, entries;
    const char* layersLine;  // rows 17 and 18 from column 3
    const char* entriesLine;
  };
  constexpr Case kCases[] = {
      {"built-in", 8, 16000, "    Video Screen Page Layers:  8            (using 65536 bytes)",
       "    Animation Entry Space:     16000        (using 128000 bytes)"},
      {"hand-patched, outside the ranges", 65535, 40000,
       "    Video Screen Page Layers:  65535        (using 536862720 bytes)",
       "    Animation Entry Space:     40000        (using 320000 bytes)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    pc::HeadlessSession s;
    std::string layersLine, entriesLine, question, first, last;
    uint8_t labelAttr = 0, valueAttr = 0, usingAttr = 0, bytesAttr = 0;
    s.Then([&] {
      first = TrimRight(CellText(s, 3, 2, 76));
      last = TrimRight(CellText(s, 3, 16, 76));
      layersLine = TrimRight(CellText(s, 3, 17, 76));
      entriesLine = TrimRight(CellText(s, 3, 18, 76));
      question = TrimRight(CellText(s, 3, 20, 76));
      labelAttr = s.AttrAt(3, 17);
      valueAttr = s.AttrAt(34, 17);
      usingAttr = s.AttrAt(47, 17);
      bytesAttr = s.AttrAt(54, 17);
    });
    s.Type("n");
    const After after = RunEditor(s, cfg::MemoryUsageScreen, [&] {
      cfg::configArea.pageLayers = c.layers;
      cfg::configArea.animationEntries = c.entries;
    });
    EXPECT_EQ(first, "Quorvel by default will attempt to allocate all available memory.  Memory");
    EXPECT_EQ(last, "Current Allocation is:");
    EXPECT_EQ(layersLine, c.layersLine);
    EXPECT_EQ(entriesLine, c.entriesLine);
    EXPECT_EQ(question, "Do you wish to change anything? (Y/N)");
    EXPECT_EQ(labelAttr, 0x07);
    EXPECT_EQ(valueAttr, 0x0F);
    EXPECT_EQ(usingAttr, 0x07);
    EXPECT_EQ(bytesAttr, 0x0F);
    EXPECT_EQ(after.area.pageLayers, c.layers) << "kept unless changed";
    EXPECT_EQ(after.area.animationEntries, c.entries);
    EXPECT_FALSE(after.changesMade);
  }
}

TEST(MemoryUsageScreen, PromptsStandBelowTheQuestionAndAWrongNumberIsClearedInPlace) {
  pc::HeadlessSession s;
  std::string questionRow, layersPrompt, entriesPrompt;
  s.Type("y");
  s.Type("abc");
  s.Then([&] { layersPrompt = TrimRight(CellText(s, 3, 20, 76)); });
  s.Type("\r");
  s.Then([&] { questionRow = TrimRight(CellText(s, 3, 20, 76)); });
  s.Type("3\r250");
  s.Then([&] { entriesPrompt = TrimRight(CellText(s, 3, 21, 76)); });
  s.Type("\rn");
  RunEditor(s, cfg::MemoryUsageScreen);
  EXPECT_EQ(layersPrompt, "Enter number of page layers (1-8): abc");
  EXPECT_EQ(questionRow, "Enter number of page layers (1-8):");
  EXPECT_EQ(entriesPrompt, "Enter number animation entries (200-16000): 250");
}

}  // namespace
