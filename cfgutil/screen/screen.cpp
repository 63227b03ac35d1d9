// The screen primitives: cell addresses, the highlight bar, frames, block copies into screen
// memory, the cursor shape, the speaker and tilde texts.
#include "cfgutil/screen/screen.h"

#include <cstring>
#include <string_view>

#include "platform/pc/console.h"
#include "platform/pc/timer.h"
#include "platform/pc/video.h"

namespace cfg {

// None until the start-up chooses it (ResetScreenLibrary puts that back).
uint8_t* VideoBuffer;
uint16_t videoSegment;

namespace {
// Code page 437 single-line box characters.
constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr uint8_t kHorizontal = 0xC4, kVertical = 0xB3;

// One row of a frame: the first cell, width - 1 middle cells, the last cell.
uint8_t* FrameRow(uint8_t* cell, uint8_t attribute, uint16_t width, uint8_t first, uint8_t middle,
                  uint8_t last) {
  uint8_t* p = cell;
  *p++ = first;
  *p++ = attribute;
  for (int i = 1; i < width; ++i) {
    *p++ = middle;
    *p++ = attribute;
  }
  *p++ = last;
  *p++ = attribute;
  return cell + pc::kRowBytes;
}
}  // namespace

void SelectVideoBuffer() {
  videoSegment = pc::VideoMode() == pc::kMonoTextMode ? pc::kMonoSegment : pc::kColorSegment;
  VideoBuffer = pc::ScreenMemory(videoSegment);
}

uint8_t* CellAddress(uint8_t* base, int column, int row) {
  return base + (row - 1) * pc::kRowBytes + (column - 1) * 2;
}

void SwapColors(uint8_t* cell, int16_t width, int16_t height) {
  if (width < 1 || height < 1) return;
  for (int row = 0; row < height; ++row) {
    uint8_t* attr = cell + row * pc::kRowBytes + 1;
    for (int column = 0; column < width; ++column, attr += 2) {
      const uint8_t a = *attr;
      // The two 3-bit colours trade nibbles; intensity (bit 3) and blink (bit 7) stay.
      const auto rotated = static_cast<uint8_t>((a << 4) | (a >> 4));
      *attr = static_cast<uint8_t>((rotated & 0x77) | (a & 0x88));
    }
  }
}

void DrawFrame(uint8_t* cell, uint8_t attribute, uint16_t width, uint16_t height) {
  cell = FrameRow(cell, attribute, width, kTopLeft, kHorizontal, kTopRight);
  for (int row = 0; row < height; ++row)
    cell = FrameRow(cell, attribute, width, kVertical, ' ', kVertical);
  FrameRow(cell, attribute, width, kBottomLeft, kHorizontal, kBottomRight);
}

void CopyToScreen(const uint8_t* source, uint8_t* destination, int16_t count) {
  if (count < 1) return;
  std::memcpy(destination, source, static_cast<std::size_t>(count));
}

// Interrupt 10h function 01h: a start line with bit 5 set hides the cursor.
void HideCursor() {
  pc::SetCursorShape(0xFF, 0x00);
}
void ShowCursor() {
  pc::SetCursorShape(0x06, 0x07);
}

void Beep() {
  pc::Sound(440);
  pc::Delay(50);
  pc::NoSound();
}

void ErrorBeep() {
  pc::Sound(200);
  pc::Delay(50);
  Beep();
}

void WriteTilde(std::string_view text) {
  pc::TextAttr = kPlainAttr;
  while (!text.empty()) {
    const std::size_t tilde = text.find('~');
    pc::Write(text.substr(0, tilde));
    if (tilde == std::string_view::npos) break;
    pc::TextAttr ^= pc::kIntensityBit;
    text.remove_prefix(tilde + 1);
  }
}

void WriteLines(std::span<const char* const> lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) pc::WriteLn();
    pc::Write(lines[i]);
  }
}

}  // namespace cfg
