// TEMPORARY until the area folder lands.
#pragma once
namespace cfg {
enum ColorPosition : int {
  kWindowBorder = 0, kWindowNormal, kWindowHighlight, kStatusLineNormal, kStatusLineHighlight,
  kCursorCoordinates, kTextModeIndicator, kDrawModeIndicator, kInsertIndicator,
  kNormalModePageNumber, kAnimationPageNumber, kAnimationCount, kFunctionSetNumber,
  kFunctionSetNormal, kFunctionSetHighlight, kHelpWindowTitle, kHelpWindowBorder,
  kHelpWindowText, kHelpHighlightedText, kHelpProminentText, kMainHelpNormalText,
  kMainHelpHighlightedText, kCurrentDirectory, kNormalFile, kDirectoryName, kHighlightedFile,
  kRulerColor, kUnusedPosition
};
}
