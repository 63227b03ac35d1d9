// The sample previews: which set byte every colour slot of each kind shows, the black of the
// slots a kind leaves alone and the fixed yellow of code 14, the blink bit dropped, and
// kinds that draw nothing.
#include "cfgutil/colors/color_preview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "cfgutil/area/color_positions.h"
#include "cfgutil/colors/working_set.h"
#include "cfgutil/screen/crunched_image.h"
#include "support/screen_session.h"
#include "support/video_buffer_screen.h"

namespace {

// The character and attribute of the cell at column, row (from 1) of a test screen.
struct Shown {
  uint8_t character, attribute;
  bool operator==(const Shown&) const = default;
};
Shown At(screen_test::TestScreen& screen, int column, int row) {
  const uint8_t* cell = cfg::CellAddress(screen.cells().data(), column, row);
  return {cell[0], cell[1]};
}

// A set in which every byte has the blink bit and its own foreground and background.
void FillWorkingSet() {
  for (int p = 0; p < cfg::kColorSetSize; ++p)
    cfg::workingSet[p] = static_cast<uint8_t>(0x80 | ((p * 0x35 + 0x12) & 0x7F));
}

constexpr uint8_t kJunk = 0xAA;

TEST(DrawColorPreview, EachKindFillsItsSlotsFromItsBytesAndLeavesTheRestBlack) {
  struct Case {
    cfg::PreviewKind kind;
    std::vector<int> positions;  // slot 1, 2, ... shows these bytes
  };
  using namespace cfg;
  const Case cases[] = {
      {kWindowSample,
       {kEditWindowBorder, kEditWindowNormal, kEditWindowHighlight, kEditStatusLineNormal,
        kEditStatusLineHighlight}},
      {kStatusTextSample,
       {kEditCursorCoordinates, kEditTextModeIndicator, kEditInsertIndicator,
        kEditNormalModePageNumber, kEditFunctionSetNumber, kEditFunctionSetNormal,
        kEditFunctionSetHighlight}},
      {kRulerSample, {kEditRulerColor, kEditAnimationCount}},
      {kStatusDrawSample,
       {kEditCursorCoordinates, kEditDrawModeIndicator, kEditInsertIndicator,
        kEditAnimationPageNumber, kEditFunctionSetNumber, kEditFunctionSetNormal,
        kEditFunctionSetHighlight}},
      {kHelpSample,
       {kHelpWindowBorder, kHelpWindowTitle, kHelpWindowText, kHelpHighlightedText,
        kHelpProminentText}},
      {kQuickRefSample,
       {kHelpWindowBorder, kMainHelpNormalText, kHelpWindowText, kMainHelpHighlightedText}},
      {kDirectorySample,
       {kEditStatusLineNormal, kDirectoryCurrentDirectory, kDirectoryDirectoryName,
        kDirectoryNormalFile, kDirectoryHighlightedFile}},
  };
  FillWorkingSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    uint8_t expected[32];
    for (int i = 0; i < 16; ++i) expected[i] = 0x00;    // every foreground code black
    for (int i = 16; i < 24; ++i) expected[i] = 0x10;   // every background code black
    for (int i = 24; i < 32; ++i) expected[i] = kJunk;  // never read, left alone
    expected[14] = 0x0E;                                // but code 14 yellow
    for (std::size_t k = 0; k < c.positions.size(); ++k) {
      const uint8_t byte = cfg::workingSet[c.positions[k]];
      expected[k + 1] = byte & 0x0F;  // blink bit dropped
      expected[k + 17] = static_cast<uint8_t>(0x10 + ((byte >> 4) & 7));
    }
    std::memset(cfg::RemapTable, kJunk, sizeof cfg::RemapTable);
    screen_test::TestScreen screen;
    cfg::DrawColorPreview(c.kind);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(cfg::RemapTable[i], expected[i]) << "entry " << i;
  }
}

TEST(DrawColorPreview, SamplesShowTheSetsBytesWithoutBlinkAndColorAlwaysYellow) {
  struct Cell {
    int column, row;
    Shown shown;
  };
  struct Case {
    const char* name;
    cfg::PreviewKind kind;
    std::vector<std::pair<int, uint8_t>> bytes;  // position, value; every other byte 70h
    std::vector<Cell> cells;
  };
  using namespace cfg;
  const Case cases[] = {
      {"menu window in the built-in colours",
       kWindowSample,
       {{kEditWindowBorder, 0x4F},
        {kEditWindowNormal, 0x4E},
        {kEditWindowHighlight, 0x4B},
        {kEditStatusLineNormal, 0x0E},
        {kEditStatusLineHighlight, 0x0B}},
       {{49, 5, {0xB3, 0x4F}},  // the border
        {51, 4, {'S', 0x4E}},   // "Select a Scaning Method from"
        {57, 6, {'T', 0x4B}},   // the hot letter of "Top"
        {58, 6, {'o', 0x4E}},
        {29, 17, {'G', 0x0E}},  // "Global Options:"
        {46, 17, {'C', 0x0B}},  // the hot letter of "Copy"
        {47, 17, {'o', 0x0E}}}},
      {"status line: a blinking byte shows without blink, Color stays yellow",
       kStatusTextSample,
       {{kEditCursorCoordinates, 0x9E}},
       {{29, 18, {'(', 0x1E}}, {38, 18, {'C', 0x0E}}, {43, 18, {' ', 0x0E}}}},
      {"help window frame and prominent word",
       kHelpSample,
       {{kHelpWindowBorder, 0x1F}, {kHelpProminentText, 0xCC}},
       {{49, 4, {0xDA, 0x1F}}, {76, 18, {0xD9, 0x1F}}}},
      {"directory screen: the instruction line in the status line colour",
       kDirectorySample,
       {{kEditStatusLineNormal, 0x3A}},
       {{29, 4, {'U', 0x3A}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(cfg::workingSet, 0x70, sizeof cfg::workingSet);
    for (const auto& [position, value] : c.bytes) cfg::workingSet[position] = value;
    screen_test::TestScreen screen;
    cfg::DrawColorPreview(c.kind);
    for (const Cell& cell : c.cells)
      EXPECT_EQ(At(screen, cell.column, cell.row), cell.shown) << cell.column << "," << cell.row;
  }
}

TEST(DrawColorPreview, AnyOtherKindDrawsNothing) {
  FillWorkingSet();
  const cfg::PreviewKind kinds[] = {0, 8, -1};
  for (const cfg::PreviewKind kind : kinds) {
    SCOPED_TRACE(kind);
    std::memset(cfg::RemapTable, kJunk, sizeof cfg::RemapTable);
    screen_test::TestScreen screen;
    const screen_test::Screen before = screen.cells();
    cfg::DrawColorPreview(kind);
    EXPECT_EQ(screen.cells(), before);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(cfg::RemapTable[i], kJunk) << "entry " << i;
  }
}

}  // namespace
