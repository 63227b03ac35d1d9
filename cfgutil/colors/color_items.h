// The elements of the editor's screens whose colours the colour screens edit: each item's
// name, the colour-set byte it sets and the sample it is shown in, by group. The item
// menus are made from these tables, and cfgutil --print names the set bytes by them.
#pragma once

#include <cstddef>
#include <iterator>

#include "cfgutil/area/color_positions.h"
#include "cfgutil/colors/color_preview.h"

namespace cfg {

// One element of the editor's screens: its name, which is its selectable entry in the item
// menu (the hot key its first letter), the set byte it sets, and the sample it is shown in
// while its colour is picked.
struct ColorItem {
  const char* name;
  ColorPosition position;
  PreviewKind kind;
};

// The letters run in menu order; "P Ruler Color" sets the byte behind the others', and the
// directory screen's highlighted file and directory names cross their letters.
inline constexpr ColorItem kEditScreenItems[] = {
    {"A Window Border", kEditWindowBorder, kWindowSample},
    {"B Window Normal", kEditWindowNormal, kWindowSample},
    {"C Window Highlight", kEditWindowHighlight, kWindowSample},
    {"D Status Line Normal", kEditStatusLineNormal, kWindowSample},
    {"E Status Line Highlight", kEditStatusLineHighlight, kWindowSample},
    {"F Cursor Coordinates", kEditCursorCoordinates, kStatusTextSample},
    {"G Text Mode Indicator", kEditTextModeIndicator, kStatusTextSample},
    {"H Draw Mode Indicator", kEditDrawModeIndicator, kStatusDrawSample},
    {"I Insert Indicator", kEditInsertIndicator, kStatusTextSample},
    {"J Normal Mode Page Num.", kEditNormalModePageNumber, kStatusTextSample},
    {"K Animation Page Number", kEditAnimationPageNumber, kStatusDrawSample},
    {"L Animation Count", kEditAnimationCount, kRulerSample},
    {"M Function Set Number", kEditFunctionSetNumber, kStatusTextSample},
    {"N Function Set Normal", kEditFunctionSetNormal, kStatusTextSample},
    {"O Function Set Highlight", kEditFunctionSetHighlight, kStatusTextSample},
    {"P Ruler Color", kEditRulerColor, kRulerSample},
};
inline constexpr ColorItem kPopUpHelpItems[] = {
    {"A Window Title", kHelpWindowTitle, kHelpSample},
    {"B Window Border", kHelpWindowBorder, kHelpSample},
    {"C Window Text", kHelpWindowText, kHelpSample},
    {"D Highlighted Text", kHelpHighlightedText, kHelpSample},
    {"E Prominent Text", kHelpProminentText, kHelpSample},
};
inline constexpr ColorItem kMainHelpItems[] = {
    {"A Normal Text", kMainHelpNormalText, kQuickRefSample},
    {"B Highlighted Text", kMainHelpHighlightedText, kQuickRefSample},
};
inline constexpr ColorItem kDirectoryItems[] = {
    {"A Current Directory", kDirectoryCurrentDirectory, kDirectorySample},
    {"B Normal File", kDirectoryNormalFile, kDirectorySample},
    {"C Highlighted File", kDirectoryHighlightedFile, kDirectorySample},
    {"D Directory Name", kDirectoryDirectoryName, kDirectorySample},
};

// The groups in the order of the "Edit Colors" menu, with the name it gives each.
struct ColorItemGroup {
  const char* name;
  const ColorItem* items;
  std::size_t count;
};
inline constexpr ColorItemGroup kColorItemGroups[] = {
    {"Edit Screen", kEditScreenItems, std::size(kEditScreenItems)},
    {"Pop Up Help", kPopUpHelpItems, std::size(kPopUpHelpItems)},
    {"Main Help Display", kMainHelpItems, std::size(kMainHelpItems)},
    {"Directory Screen", kDirectoryItems, std::size(kDirectoryItems)},
};

}  // namespace cfg
