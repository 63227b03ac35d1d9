// Compiled terminfo entries: the fixed capabilities and the extended ones by name (the
// cursor style's reset Se), what the colour depth and the bce flag are read from; entries
// that are cut or lie about their sizes are refused without reading past their bytes.
#include "platform/text/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/sgr.h"

namespace pc::term {
namespace {

// An entry in the legacy format: bce set, colors as given, one fixed string, and an
// extended part with one boolean (AX), one number (U8) and two strings (Se, Ss).
std::string TestEntry(int colors) {
  std::string e;
  auto put = [&](int v) {
    e += static_cast<char>(v & 0xFF);
    e += static_cast<char>((v >> 8) & 0xFF);
  };
  const std::string names = "test|a test terminal";
  put(0432);
  put(static_cast<int>(names.size() + 1));
  put(30);  // booleans
  put(14);  // numbers
  put(1);   // strings
  put(4);   // table size
  e += names + '\0';
  for (int i = 0; i < 30; ++i) e += static_cast<char>(i == 28 ? 1 : 0);
  if (e.size() % 2) e += '\0';
  for (int i = 0; i < 14; ++i) put(i == 13 ? colors : -1);
  put(0);
  e += std::string("\x1b[H", 3) + '\0';
  if (e.size() % 2) e += '\0';
  // Extended: 1 boolean, 1 number, 2 strings; 2 values + 4 names = 6 offsets.
  const std::string values = std::string("\x1b[2 q") + '\0' + "\x1b[%p1%d q" + '\0';
  const std::string extNames = std::string("AX") + '\0' + "U8" + '\0' + "Se" + '\0' + "Ss" + '\0';
  put(1);
  put(1);
  put(2);
  put(6);
  put(static_cast<int>(values.size() + extNames.size()));
  e += '\1';
  e += '\0';  // pad
  put(1);     // U8
  put(0);
  put(6);  // value offsets
  put(0);
  put(3);
  put(6);
  put(9);  // name offsets, from the names' start
  e += values + extNames;
  return e;
}

TEST(Terminfo, FixedAndExtendedCapabilities) {
  const auto entry = ParseTerminfo(TestEntry(256));
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->Boolean(kBceBoolean));
  EXPECT_EQ(entry->Number(kColorsNumber), 256);
  ASSERT_EQ(entry->strings.size(), 1u);
  EXPECT_EQ(entry->strings[0], "\x1b[H");
  ASSERT_NE(entry->Extended("Se"), nullptr);
  EXPECT_EQ(*entry->Extended("Se"), "\x1b[2 q");
  EXPECT_EQ(*entry->Extended("Ss"), "\x1b[%p1%d q");
  EXPECT_EQ(entry->extendedBooleans.at("AX"), true);
  EXPECT_EQ(entry->extendedNumbers.at("U8"), 1);
}

TEST(Terminfo, CutOrLyingEntriesAreRefusedWithinTheirBytes) {
  const std::string whole = TestEntry(8);
  // Every cut: either refused or read without the part that is gone; never past the end.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const auto entry = ParseTerminfo(std::string_view(whole).substr(0, size));
    if (entry && size < 60) ADD_FAILURE() << "a header-only cut taken at " << size;
  }
  std::string lying = whole;
  lying[10] = '\xFF';  // a string table far larger than the entry
  lying[11] = '\x7F';
  EXPECT_FALSE(ParseTerminfo(lying));
  EXPECT_FALSE(ParseTerminfo("not an entry at all"));
}

// The system's entries, where they are installed: xterm's and st's have the cursor style's
// reset, urxvt's and screen's have none.
TEST(Terminfo, SystemEntries) {
  const struct {
    const char* term;
    bool hasReset;
    int colors;
  } cases[] = {
      {"xterm-256color", true, 256}, {"st-256color", true, 256},
      {"tmux-256color", true, 256},  {"rxvt-unicode-256color", false, 256},
      {"screen", false, 8},
  };
  for (const auto& c : cases) {
    const auto entry = TerminfoFor(c.term);
    if (!entry) continue;  // not installed here
    SCOPED_TRACE(c.term);
    EXPECT_EQ(entry->Extended("Se") != nullptr, c.hasReset);
    if (c.hasReset) {
      EXPECT_EQ(*entry->Extended("Se"), "\x1b[2 q");
    }
    EXPECT_EQ(entry->Number(kColorsNumber), c.colors);
  }
  EXPECT_FALSE(TerminfoFor("no-such-terminal"));
  EXPECT_FALSE(TerminfoFor("../x/xterm"));
}

// The depth: NO_COLOR, then COLORTERM, then the entry's colors, then 16.
TEST(Terminfo, ColourDepthFromTheEnvironment) {
  if (!TerminfoFor("xterm-256color") || !TerminfoFor("xterm")) GTEST_SKIP() << "no entries";
  const char* term = std::getenv("TERM");
  const std::string termBefore = term != nullptr ? term : "";
  const struct {
    const char* term;
    const char* colorterm;
    const char* noColor;
    ColourDepth depth;
  } cases[] = {
      {"xterm-256color", nullptr, nullptr, ColourDepth::k256},
      {"xterm", nullptr, nullptr, ColourDepth::kAnsi16},
      {"xterm-256color", "truecolor", nullptr, ColourDepth::kTrueColour},
      {"xterm", "24bit", nullptr, ColourDepth::kTrueColour},
      {"xterm-256color", "truecolor", "1", ColourDepth::kNone},
      {"no-such-terminal", nullptr, nullptr, ColourDepth::kAnsi16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    setenv("TERM", c.term, 1);
    c.colorterm ? setenv("COLORTERM", c.colorterm, 1) : unsetenv("COLORTERM");
    c.noColor ? setenv("NO_COLOR", c.noColor, 1) : unsetenv("NO_COLOR");
    EXPECT_EQ(ColourDepthFromEnvironment(), c.depth);
  }
  unsetenv("NO_COLOR");
  unsetenv("COLORTERM");
  term != nullptr ? setenv("TERM", termBefore.c_str(), 1) : unsetenv("TERM");
}

}  // namespace
}  // namespace pc::term
