// The sample previews: which workingSet byte each colour slot of a sample shows, and the
// drawing of the sample through RemapTable.
#include "cfgutil/colors/color_preview.h"

#include <iterator>

#include "cfgutil/area/color_positions.h"
#include "cfgutil/colors/working_set.h"
#include "cfgutil/screen/crunched_image.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/stored_images.h"

namespace cfg {
namespace {

constexpr int kMaxSlots = 7;

// A sample picture and the set bytes its colour slots show: slot k + 1 shows
// positions[k]. Slot 0 is never filled, so whatever a sample draws in it stays black.
struct PreviewSample {
  const CrunchedImage* image;
  int slotCount;
  ColorPosition positions[kMaxSlots];
};

// By kind, from kFirstPreviewKind on.
constexpr PreviewSample kSamples[] = {
    {&WindowSampleImage,  // kWindowSample: the border, text and hot letters of a menu window, the
                          // options line below it and that line's hot letters
     5,
     {kEditWindowBorder, kEditWindowNormal, kEditWindowHighlight, kEditStatusLineNormal,
      kEditStatusLineHighlight}},
    {&StatusTextSampleImage,  // kStatusTextSample: the status line of text mode, from the
                              // coordinates to the function-key labels and the characters on them
     7,
     {kEditCursorCoordinates, kEditTextModeIndicator, kEditInsertIndicator,
      kEditNormalModePageNumber, kEditFunctionSetNumber, kEditFunctionSetNormal,
      kEditFunctionSetHighlight}},
    {&RulerSampleImage,  // kRulerSample: both rulers, the memory counter
     2,
     {kEditRulerColor, kEditAnimationCount}},
    {&StatusDrawSampleImage,  // kStatusDrawSample: the status line of draw mode
     7,
     {kEditCursorCoordinates, kEditDrawModeIndicator, kEditInsertIndicator,
      kEditAnimationPageNumber, kEditFunctionSetNumber, kEditFunctionSetNormal,
      kEditFunctionSetHighlight}},
    {&HelpSampleImage,  // kHelpSample: frame, title bar, body, the highlighted and the prominent
                        // word
     5,
     {kHelpWindowBorder, kHelpWindowTitle, kHelpWindowText, kHelpHighlightedText,
      kHelpProminentText}},
    {&QuickRefSampleImage,  // kQuickRefSample: the header box in the pop-up help colours, the
                            // page's text, the key names
     4,
     {kHelpWindowBorder, kMainHelpNormalText, kHelpWindowText, kMainHelpHighlightedText}},
    {&DirectorySampleImage,  // kDirectorySample: the instruction line (the edit screen's status
                             // line colour), the directory, directory names, file names, the
                             // selected file
     5,
     {kEditStatusLineNormal, kDirectoryCurrentDirectory, kDirectoryDirectoryName,
      kDirectoryNormalFile, kDirectoryHighlightedFile}},
};
static_assert(std::size(kSamples) == kLastPreviewKind - kFirstPreviewKind + 1);

// RemapTable before a sample's slots are filled: every foreground code black (00h), every
// background code black (10h, background code 16 + 0), and foreground code 14 yellow (0Eh),
// the colour the editor's status line always gives the word "Color".
constexpr int kForegroundEntries = 16;
constexpr int kBackgroundEntries = 8;
constexpr uint8_t kBlackForeground = 0x00;
constexpr uint8_t kBlackBackground = 0x10;
constexpr int kYellowCode = 14;
constexpr uint8_t kYellow = 0x0E;

void ResetRemapTable() {
  for (int i = 0; i < kForegroundEntries; ++i) RemapTable[i] = kBlackForeground;
  for (int i = 0; i < kBackgroundEntries; ++i)
    RemapTable[kForegroundEntries + i] = kBlackBackground;
  RemapTable[kYellowCode] = kYellow;
}

}  // namespace

void DrawColorPreview(PreviewKind kind) {
  if (kind < kFirstPreviewKind || kind > kLastPreviewKind) return;
  const PreviewSample& sample = kSamples[kind - kFirstPreviewKind];
  ResetRemapTable();
  for (int k = 0; k < sample.slotCount; ++k)
    SetRemap(static_cast<uint16_t>(k + 1), workingSet[sample.positions[k]]);
  const CrunchedImage& image = *sample.image;
  UncrunchMapped(image.bytes, CellAddress(VideoBuffer, image.column, image.row), image.length,
                 RemapTable);
}

}  // namespace cfg
