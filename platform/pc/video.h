// The PC's text screen: the two screen memories (colour at B800h, monochrome at B000h),
// the video mode, and the video BIOS cursor services.
#pragma once

#include <cstdint>

namespace pc {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kRowBytes = 160;      // two bytes per cell: character, attribute
constexpr int kScreenBytes = 4000;  // 80 x 25 cells

constexpr uint16_t kColorSegment = 0xB800;  // screen memory of the colour text modes 0-3
constexpr uint16_t kMonoSegment = 0xB000;   // screen memory of mode 7 (monochrome text)
constexpr uint8_t kMonoTextMode = 7;
constexpr uint8_t kColorTextMode = 3;

// An attribute byte: foreground 0-2 with its intensity bit 3, background 4-6, blink 7.
constexpr uint8_t kForegroundBits = 0x0F;  // intensity included
constexpr uint8_t kIntensityBit = 0x08;
constexpr uint8_t kBackgroundBits = 0x70;
constexpr uint8_t kBlinkBit = 0x80;
// Light grey on black: what the video BIOS clears a screen in, and where the console starts.
constexpr uint8_t kLightGreyOnBlack = 0x07;

// The video mode in force (BIOS data byte 0040:0049h). At power-on it is 3, or the value of
// the environment variable PC_VIDEO_MODE (so that users can see the monochrome case), or
// what a test set with SetStartupVideoMode.
uint8_t VideoMode();
// Video BIOS interrupt 10h, function 00h: sets the mode and clears its screen memory.
void SetVideoMode(uint8_t mode);

// The 4000 bytes of screen memory at a segment: B800h or B000h. Null for any other
// segment. The display shows B000h in mode 7 and B800h in every other mode.
uint8_t* ScreenMemory(uint16_t segment);
// The screen memory that the current mode displays.
uint8_t* DisplayedScreen();

// Video BIOS interrupt 10h, function 01h: CH = start scan line, CL = end scan line.
// A start line with bit 5 set (CH = 20h..FFh) hides the cursor.
constexpr uint8_t kCursorOffBit = 0x20;
void SetCursorShape(uint8_t startLine, uint8_t endLine);
struct CursorShape {
  uint8_t startLine;  // CH
  uint8_t endLine;    // CL
};
CursorShape GetCursorShape();

// Video BIOS interrupt 10h, functions 02h and 03h: the hardware cursor, counted from 0.
void SetCursorPosition(int column, int row);
int CursorColumn();
int CursorRow();

}  // namespace pc
