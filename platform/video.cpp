// The text screen: the colour and monochrome screen memories, the video mode and the
// video BIOS cursor services.
#include "platform/video.h"

#include <array>
#include <cstring>

#include "platform/machine.h"

namespace pc {
namespace {

std::array<uint8_t, kScreenBytes> colorMemory;
std::array<uint8_t, kScreenBytes> monoMemory;
uint8_t videoMode = kColorTextMode;
CursorShape cursorShape{6, 7};
int cursorColumn = 0;
int cursorRow = 0;

// A mode switch leaves blanks in light grey on black, as the video BIOS clears the screen.
void ClearMemory(std::array<uint8_t, kScreenBytes>& memory) {
  for (std::size_t i = 0; i < memory.size(); i += 2) {
    memory[i] = ' ';
    memory[i + 1] = 0x07;
  }
}

// The text modes the screen shows as 80 x 25 cells: 0-3 (colour) and 7 (monochrome).
bool IsTextMode(uint8_t mode) {
  return mode <= 3 || mode == kMonoTextMode;
}

}  // namespace

void ResetVideo(uint8_t startupMode) {
  ClearMemory(colorMemory);
  ClearMemory(monoMemory);
  // The console's start-up puts a screen that is in none of the text modes into mode 3.
  videoMode = IsTextMode(startupMode) ? startupMode : kColorTextMode;
  // The power-on cursor is the underline of both adapters' BIOS set-up.
  cursorShape = {6, 7};
  cursorColumn = 0;
  cursorRow = 0;
}

uint8_t VideoMode() {
  return videoMode;
}

void SetVideoMode(uint8_t mode) {
  videoMode = IsTextMode(mode) ? mode : kColorTextMode;
  ClearMemory(videoMode == kMonoTextMode ? monoMemory : colorMemory);
  cursorColumn = 0;
  cursorRow = 0;
}

uint8_t* ScreenMemory(uint16_t segment) {
  if (segment == kColorSegment) return colorMemory.data();
  if (segment == kMonoSegment) return monoMemory.data();
  return nullptr;
}

uint8_t* DisplayedScreen() {
  return videoMode == kMonoTextMode ? monoMemory.data() : colorMemory.data();
}

void SetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursorShape = {startLine, endLine};
  if (Frontend* frontend = CurrentFrontend()) frontend->CursorShapeCalled(startLine, endLine);
}

CursorShape GetCursorShape() {
  return cursorShape;
}

// Bit 5 of CH is the BIOS's "cursor off" bit; a start line of 20h or above hides it.
bool CursorHidden() {
  return (cursorShape.startLine & 0x20) != 0;
}

void SetCursorPosition(int column, int row) {
  if (column < 0 || column >= kScreenColumns || row < 0 || row >= kScreenRows) return;
  cursorColumn = column;
  cursorRow = row;
}

int CursorColumn() {
  return cursorColumn;
}
int CursorRow() {
  return cursorRow;
}

}  // namespace pc
