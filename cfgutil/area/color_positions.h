// The 28 positions of a colour set: which element of the editor's screens each attribute
// byte colours. The colour screens and their tests name a position, never its number.
#pragma once

#include "cfgutil/area/config_area.h"

namespace cfg {

// By the screen of the editor they colour. The editor's order is its own: the ruler
// (26) stands behind the directory screen, and its directory names (24) come before its
// highlighted file (25).
enum ColorPosition : int {
  // The edit screen.
  kEditWindowBorder = 0,
  kEditWindowNormal = 1,
  kEditWindowHighlight = 2,
  kEditStatusLineNormal = 3,
  kEditStatusLineHighlight = 4,
  kEditCursorCoordinates = 5,
  kEditTextModeIndicator = 6,
  kEditDrawModeIndicator = 7,
  kEditInsertIndicator = 8,
  kEditNormalModePageNumber = 9,
  kEditAnimationPageNumber = 10,
  kEditAnimationCount = 11,
  kEditFunctionSetNumber = 12,
  kEditFunctionSetNormal = 13,
  kEditFunctionSetHighlight = 14,
  // The pop-up help window.
  kHelpWindowTitle = 15,
  kHelpWindowBorder = 16,
  kHelpWindowText = 17,
  kHelpHighlightedText = 18,
  kHelpProminentText = 19,
  // The main help display.
  kMainHelpNormalText = 20,
  kMainHelpHighlightedText = 21,
  // The directory screen.
  kDirectoryCurrentDirectory = 22,
  kDirectoryNormalFile = 23,
  kDirectoryDirectoryName = 24,
  kDirectoryHighlightedFile = 25,
  // The edit screen's ruler.
  kEditRulerColor = 26,
  // Edited by no screen; carried through as the file holds it.
  kCarriedColorPosition = 27,
};

static_assert(kCarriedColorPosition + 1 == kColorSetSize);

// The colour sets by number, as ColorAt takes them.
constexpr int kColorSetColor = 1;
constexpr int kColorSetBlackWhite = 2;
constexpr int kColorSetMonochrome = 3;

}  // namespace cfg
