// The text screen: the colour and monochrome screen memories, the video mode and the
// video BIOS cursor services.
#include "platform/pc/video.h"

#include <array>
#include <cstring>

#include "platform/pc/machine.h"

namespace pc {
namespace {

// The display adapter as it powers on, but for its memories, which ResetVideo blanks.
struct VideoState {
  std::array<uint8_t, kScreenBytes> colorMemory{};
  std::array<uint8_t, kScreenBytes> monoMemory{};
  uint8_t videoMode = kColorTextMode;
  // The power-on cursor is the underline of both adapters' BIOS set-up.
  CursorShape cursorShape{6, 7};
  int cursorColumn = 0;
  int cursorRow = 0;
};
VideoState video;

// A mode switch leaves blanks in light grey on black, as the video BIOS clears the screen.
void ClearMemory(std::array<uint8_t, kScreenBytes>& memory) {
  for (std::size_t i = 0; i < memory.size(); i += 2) {
    memory[i] = ' ';
    memory[i + 1] = kLightGreyOnBlack;
  }
}

// The text modes the screen shows as 80 x 25 cells: 0-3 (colour) and 7 (monochrome).
bool IsTextMode(uint8_t mode) {
  return mode <= 3 || mode == kMonoTextMode;
}

}  // namespace

void ResetVideo(uint8_t startupMode) {
  video = VideoState{};
  ClearMemory(video.colorMemory);
  ClearMemory(video.monoMemory);
  // The console's start-up puts a screen that is in none of the text modes into mode 3.
  video.videoMode = IsTextMode(startupMode) ? startupMode : kColorTextMode;
}

uint8_t VideoMode() {
  return video.videoMode;
}

void SetVideoMode(uint8_t mode) {
  video.videoMode = IsTextMode(mode) ? mode : kColorTextMode;
  ClearMemory(video.videoMode == kMonoTextMode ? video.monoMemory : video.colorMemory);
  video.cursorColumn = 0;
  video.cursorRow = 0;
}

uint8_t* ScreenMemory(uint16_t segment) {
  if (segment == kColorSegment) return video.colorMemory.data();
  if (segment == kMonoSegment) return video.monoMemory.data();
  return nullptr;
}

uint8_t* DisplayedScreen() {
  return video.videoMode == kMonoTextMode ? video.monoMemory.data() : video.colorMemory.data();
}

void SetCursorShape(uint8_t startLine, uint8_t endLine) {
  video.cursorShape = {startLine, endLine};
  if (Frontend* frontend = CurrentFrontend()) frontend->CursorShapeCalled(startLine, endLine);
}

CursorShape GetCursorShape() {
  return video.cursorShape;
}

void SetCursorPosition(int column, int row) {
  if (column < 0 || column >= kScreenColumns || row < 0 || row >= kScreenRows) return;
  video.cursorColumn = column;
  video.cursorRow = row;
}

int CursorColumn() {
  return video.cursorColumn;
}
int CursorRow() {
  return video.cursorRow;
}

}  // namespace pc
