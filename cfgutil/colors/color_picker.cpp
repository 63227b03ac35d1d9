// The colour picker: its two windows, the grid with its title and key line, the blinking
// mark on the current value, and the arrow keys that move it.
#include "cfgutil/colors/color_picker.h"

#include <iterator>

#include "cfgutil/area/changes.h"
#include "cfgutil/colors/working_set.h"
#include "cfgutil/screen/crunched_image.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/stored_images.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/video.h"

namespace cfg {
namespace {

// The preview window's interior holds the samples; the grid window's first row the title,
// the rows below it ColorGridImage, and its bottom frame line the key help.
constexpr int16_t kPreviewLeft = 29, kPreviewTop = 4, kPreviewRight = 78, kPreviewBottom = 18;
constexpr int16_t kGridLeft = 2, kGridTop = 4, kGridRight = 25, kGridBottom = 21;
constexpr int kGridWidth = kGridRight - kGridLeft + 1;  // 24
constexpr int kKeyHelpColumn = 2, kKeyHelpRow = 22;
// The four arrows (CP437 18h up, 19h down, 1Bh left, 1Ah right) and the keys' meaning, 24
// visible characters across the frame line.
constexpr char kKeyHelp[] = "~\x18\x19\x1b\x1a~ Moves - ~ENTER~ Saves";

constexpr int kForegrounds = 16;
constexpr int kBackgrounds = 8;

// The grid row of foreground f is 5 + f; background b has the cells at columns 2 + 3b to
// 4 + 3b, the middle one a lower half block in that very attribute.
uint8_t* GridCellAttribute(uint8_t value) {
  const int foreground = value & pc::kForegroundBits;
  const int background = (value & pc::kBackgroundBits) >> 4;
  return CellAddress(VideoBuffer, ColorGridImage.column + 1 + 3 * background,
                     ColorGridImage.row + foreground) +
         1;
}

// The samples drawn when the picker opens, by kind: the status line samples go under the
// pictures of their groups' other items (the menu window, the rulers), so an item of
// either shows both; a 0 draws nothing.
constexpr PreviewKind kOpeningSamples[][2] = {
    {0, 0},                              // no such kind
    {kWindowSample, kStatusTextSample},  // kWindowSample
    {kWindowSample, kStatusTextSample},  // kStatusTextSample
    {kRulerSample, kStatusDrawSample},   // kRulerSample
    {kRulerSample, kStatusDrawSample},   // kStatusDrawSample
    {kHelpSample, 0},                    // kHelpSample
    {kQuickRefSample, 0},                // kQuickRefSample
    {kDirectorySample, 0},               // kDirectorySample
};
static_assert(std::size(kOpeningSamples) == kLastPreviewKind + 1);

void DrawOpeningPreview(PreviewKind kind) {
  if (kind < kFirstPreviewKind || kind > kLastPreviewKind) return;
  for (const PreviewKind sample : kOpeningSamples[kind]) DrawColorPreview(sample);
}

// The item title without its letter and the space after it, centred in the grid window's
// first row as if the letter were still there.
void WriteTitle() {
  const int length = static_cast<int>(itemTitle.size());
  pc::GotoXY((kGridWidth + 2 - length) / 2 + 1, 1);
  pc::TextAttr = kBrightAttr;
  if (length > 2) pc::Write(std::string_view(itemTitle).substr(2));
}

uint8_t Step(uint8_t value, uint8_t scan) {
  const int foreground = value & pc::kForegroundBits;
  const int background = (value & pc::kBackgroundBits) >> 4;
  switch (scan) {
    case pc::kScanUp:  // the background and the blink bit stay
      return static_cast<uint8_t>((value & 0xF0) + (foreground + kForegrounds - 1) % kForegrounds);
    case pc::kScanDown:
      return static_cast<uint8_t>((value & 0xF0) + (foreground + 1) % kForegrounds);
    case pc::kScanLeft:  // the foreground stays, the blink bit goes
      return static_cast<uint8_t>(foreground + (background + kBackgrounds - 1) % kBackgrounds * 16);
    case pc::kScanRight:
      return static_cast<uint8_t>(foreground + (background + 1) % kBackgrounds * 16);
    default:
      return value;
  }
}

}  // namespace

bool PickerCanMake(uint8_t from, uint8_t to) {
  if ((to & pc::kBlinkBit) == 0) return true;
  return (from & pc::kBlinkBit) != 0 && (to & pc::kBackgroundBits) == (from & pc::kBackgroundBits);
}

void ColorPicker(uint8_t* value, PreviewKind kind) {
  const uint8_t onEntry = *value;

  // Both windows lie on the screen, so they open unless there is no screen to draw on; then
  // there is no grid to mark either, and the byte stays as it is.
  if (!OpenWindow(kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom, kPlainAttr)) return;
  DrawOpeningPreview(kind);
  OpenWindow(kGridLeft, kGridTop, kGridRight, kGridBottom, kPlainAttr);
  WriteTitle();
  Uncrunch(ColorGridImage.bytes,
           CellAddress(VideoBuffer, ColorGridImage.column, ColorGridImage.row),
           ColorGridImage.length);
  pc::Window(1, 1, pc::kScreenColumns, pc::kScreenRows);
  pc::GotoXY(kKeyHelpColumn, kKeyHelpRow);
  WriteTilde(kKeyHelp);

  do {
    DrawColorPreview(kind);
    uint8_t* mark = GridCellAttribute(*value);
    const uint8_t shown = *mark;
    *mark = static_cast<uint8_t>(shown | pc::kBlinkBit);
    lastKey = static_cast<uint8_t>(pc::ReadKey());
    *mark = shown;
    if (lastKey == 0) *value = Step(*value, static_cast<uint8_t>(pc::ReadKey()));
  } while (lastKey != kEnterKey && lastKey != kEscKey);

  if (*value != onEntry) changesMade = true;
  CloseWindows(2);
}

}  // namespace cfg
