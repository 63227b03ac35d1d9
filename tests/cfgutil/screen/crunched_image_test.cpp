// The crunched-image decoders: every code of the format, the wrap and the bounds (lengths of
// 0 or ending inside a run, new lines below the screen, runs past its end, start cells off
// it), the remap table of the mapped decoder and SetRemap.
#include "cfgutil/screen/crunched_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cfgutil/screen/screen.h"
#include "support/screen_session.h"
#include "support/video_buffer_screen.h"

namespace {

using screen_test::Screen;
using screen_test::TestScreen;

// Cells written one after the other from column, row on: text (one character per cell, a
// run of the same character as count copies) in one attribute.
struct Written {
  int column, row;
  std::string text;
  uint8_t attribute;
  int count = 1;  // how often text is repeated
};

struct Remap {
  uint16_t slot;
  uint8_t attribute;
};

enum class Decoder { kLiteral, kMapped };

struct Case {
  const char* name;
  std::vector<uint8_t> stream;  // the bytes behind length are there to be misread
  uint16_t length;
  int column, row;
  std::vector<Written> cells;  // every other byte of the screen stays as it was
  Decoder decoder = Decoder::kLiteral;
  std::vector<Remap> remaps = {};  // SetRemap calls on an identity table before the decode
};

constexpr uint8_t A = 'A', B = 'B', C = 'C', D = 'D', X = 'X', Z = 'Z';

const Case kCases[] = {
    {"25, 0 writes one space", {25, 0, Z}, 2, 1, 1, {{1, 1, " ", 0x00}}},
    {"25, 255 writes 256 spaces, on into the next rows",
     {25, 255},
     2,
     1,
     1,
     {{1, 1, " ", 0x00, 256}}},
    {"26, 2, 41h writes three A", {26, 2, A, Z}, 3, 5, 5, {{5, 5, "AAA", 0x00}}},
    {"26 draws the characters below 28",
     {26, 0, 0x10, 26, 0, 0x04, 26, 0, 0x1E},
     9,
     1,
     1,
     {{1, 1, "\x10\x04\x1E", 0x00}}},
    {"16, 7, 27, 41h is A blinking light grey on black",
     {16, 7, 27, A},
     4,
     1,
     1,
     {{1, 1, "A", 0x87}}},
    {"a new line goes back to the first line's column",
     {20, 15, A, 24, B},
     5,
     10,
     3,
     {{10, 3, "A", 0x4F}, {10, 4, "B", 0x4F}}},
    {"a foreground keeps background and blink", {20, 27, 9, A}, 4, 1, 1, {{1, 1, "A", 0xC9}}},
    {"a background keeps foreground, intensity and blink",
     {15, 27, 17, A, 23, B},
     6,
     1,
     1,
     {{1, 1, "A", 0x9F}, {2, 1, "B", 0xFF}}},
    {"consecutive new lines leave the rows between untouched",
     {A, 24, 24, 24, B},
     5,
     3,
     2,
     {{3, 2, "A", 0x00}, {3, 5, "B", 0x00}}},
    {"a line is not clipped: it runs into the next row",
     {7, A, B, C},
     4,
     79,
     1,
     {{79, 1, "AB", 0x07}, {1, 2, "C", 0x07}}},
    {"the attribute starts at 00h each decode", {A}, 1, 1, 1, {{1, 1, "A", 0x00}}},
    // The bounds: the decoder reads nothing past length and writes nothing off the screen.
    {"length 0 decodes nothing", {A, B}, 0, 1, 1, {}},
    {"41h 19h with length 2: the run has no count, the decode ends",
     {A, 25, 5, Z},
     2,
     1,
     1,
     {{1, 1, "A", 0x00}}},
    {"a character run with its count but no character ends the decode", {26, 3, X}, 2, 1, 1, {}},
    {"a character run with no count ends the decode", {B, 26, 3, X}, 2, 1, 1, {{1, 1, "B", 0x00}}},
    {"length shorter than the stream stops early", {A, B, C}, 2, 1, 1, {{1, 1, "AB", 0x00}}},
    {"new lines below row 25 draw nothing",
     {A, 24, B, 24, C, 24, 24, D},
     8,
     1,
     24,
     {{1, 24, "A", 0x00}, {1, 25, "B", 0x00}}},
    {"a run past the last cell is cut there", {26, 9, X}, 3, 79, 25, {{79, 25, "XX", 0x00}}},
    {"a 256-space run from the last cell writes one",
     {25, 255, A},
     3,
     80,
     25,
     {{80, 25, " ", 0x00}}},
    {"a start cell below the screen draws nothing", {A, 26, 255, B}, 4, 1, 26, {}},
    {"a start cell above the screen draws only what comes down into it",
     {A, 24, B},
     3,
     1,
     0,
     {{1, 1, "B", 0x00}}},
    // The mapped decoder.
    {"mapped: slot 2 with 1Eh shows yellow on blue",
     {2, 18, A, 3, B},
     5,
     1,
     1,
     {{1, 1, "A", 0x1E}, {2, 1, "B", 0x13}},
     Decoder::kMapped,
     {{2, 0x1E}}},
    {"mapped: the blink bit of 9Fh is dropped",
     {18, 2, A},
     3,
     1,
     1,
     {{1, 1, "A", 0x1F}},
     Decoder::kMapped,
     {{2, 0x9F}}},
    {"mapped: codes 24 and up act as in the literal decoder",
     {2, 27, A, 24, 26, 0, 0x10},
     7,
     1,
     1,
     {{1, 1, "A", 0x8E}, {1, 2, "\x10", 0x8E}},
     Decoder::kMapped,
     {{2, 0x0E}}},
    {"mapped: a slot of 16 or more is ignored",
     {4, 20, A},
     3,
     1,
     1,
     {{1, 1, "A", 0x44}},
     Decoder::kMapped,
     {{16, 0x1E}, {31, 0x1E}, {0xFFFF, 0x1E}}},
};

// Entry i maps to code i, so a mapped decode draws the literal colours until SetRemap.
void IdentityRemapTable() {
  for (int i = 0; i < 32; ++i) cfg::RemapTable[i] = static_cast<uint8_t>(i);
}

TEST(Uncrunch, DecodesEachCaseIntoExactlyItsCells) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestScreen screen;
    Screen expected = screen.cells();
    for (const Written& w : c.cells) {
      int at = (w.row - 1) * 160 + (w.column - 1) * 2;
      for (int n = 0; n < w.count; ++n) {
        for (char ch : w.text) {
          expected[static_cast<std::size_t>(at)] = static_cast<uint8_t>(ch);
          expected[static_cast<std::size_t>(at) + 1] = w.attribute;
          at += 2;
        }
      }
    }
    uint8_t* destination = cfg::CellAddress(cfg::VideoBuffer, c.column, c.row);
    if (c.decoder == Decoder::kLiteral) {
      cfg::Uncrunch(c.stream.data(), destination, c.length);
    } else {
      IdentityRemapTable();
      for (const Remap& r : c.remaps) cfg::SetRemap(r.slot, r.attribute);
      cfg::UncrunchMapped(c.stream.data(), destination, c.length, cfg::RemapTable);
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(screen.cells()[i], expected[i])
          << "column " << i % 160 / 2 + 1 << ", row " << i / 160 + 1
          << (i % 2 ? " attribute" : " character");
    }
  }
}

TEST(Uncrunch, DrawsNothingBeforeScreenMemoryIsChosen) {
  TestScreen screen;
  const Screen before = screen.cells();
  uint8_t* destination = screen.cells().data();
  cfg::VideoBuffer = nullptr;
  const uint8_t stream[] = {A, B};
  cfg::Uncrunch(stream, destination, 2);
  EXPECT_EQ(screen.cells(), before);
}

TEST(SetRemap, FillsTheSlotPairAndIgnoresSlotsOutsideTheTable) {
  IdentityRemapTable();
  cfg::SetRemap(2, 0x1E);
  EXPECT_EQ(cfg::RemapTable[2], 0x0E);
  EXPECT_EQ(cfg::RemapTable[18], 0x11);
  cfg::SetRemap(15, 0xF9);  // slots 8-15 still get a background entry, 24-31
  EXPECT_EQ(cfg::RemapTable[15], 0x09);
  EXPECT_EQ(cfg::RemapTable[31], 0x17);

  uint8_t before[32];
  std::memcpy(before, cfg::RemapTable, sizeof before);
  for (const uint16_t slot :
       {uint16_t{16}, uint16_t{17}, uint16_t{31}, uint16_t{32}, uint16_t{0xFFFF}})
    cfg::SetRemap(slot, 0x4F);
  EXPECT_EQ(std::memcmp(before, cfg::RemapTable, sizeof before), 0);
}

TEST(SetRemap, TheLibraryResetClearsTheTable) {
  cfg::SetRemap(3, 0x4F);
  cfg::ResetScreenLibrary();
  for (uint8_t entry : cfg::RemapTable) EXPECT_EQ(entry, 0);
}

TEST(UncrunchMapped, WithoutATableTakesTheCodesLiterally) {
  TestScreen screen;
  const uint8_t stream[] = {20, 15, A};
  cfg::UncrunchMapped(stream, screen.cells().data(), 3, nullptr);
  EXPECT_EQ(screen.cells()[0], A);
  EXPECT_EQ(screen.cells()[1], 0x4F);
}

}  // namespace
