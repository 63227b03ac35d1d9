// The text screen as the utility draws on it: the address of screen memory, cell addresses,
// the highlight bar, window frames, block copies, the cursor shape, the speaker and the
// tilde texts whose "~" toggles intensity.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pc/video.h"

namespace cfg {

// The attributes of the utility's screens by their role, in this one place. Light grey on
// black is the plain text of every screen, its windows and its menus; with the intensity
// bit it is the emphasis: hot letters, titles, the numbers of the allocation, the key being
// set. The bits of an attribute byte are the PC's (platform/pc/video.h).
constexpr uint8_t kPlainAttr = pc::kLightGreyOnBlack;
constexpr uint8_t kBrightAttr = kPlainAttr | pc::kIntensityBit;  // 0Fh
// Black on light grey: the plain text with its colours traded, as a highlight bar shows it.
constexpr uint8_t kHighlightAttr = 0x70;

// Screen memory of the mode in force at start-up: B000h in mode 7, B800h in every other
// mode. Null until the start-up chooses it; windows refuse to open while it is null.
extern uint8_t* VideoBuffer;
extern uint16_t videoSegment;

// Chooses VideoBuffer and videoSegment from the current video mode.
void SelectVideoBuffer();

// The cell at column, row (both from 1) of a buffer laid out as the screen: 160 bytes a row.
uint8_t* CellAddress(uint8_t* base, int column, int row);

// Highlight bar: trades foreground and background colour of every cell of the rectangle,
// keeping intensity and blink; characters stay. Width or height below 1 does nothing.
void SwapColors(uint8_t* cell, int16_t width, int16_t height);
// A filled single-line box with its top-left corner at cell: width + 1 columns and
// height + 2 rows, every cell in attribute. Pre: width >= 1, height >= 1.
void DrawFrame(uint8_t* cell, uint8_t attribute, uint16_t width, uint16_t height);
// One plain copy into screen memory; a count below 1 copies nothing.
void CopyToScreen(const uint8_t* source, uint8_t* destination, int16_t count);

void HideCursor();
void ShowCursor();  // the underline cursor, scan lines 6 to 7
void Beep();        // 440 Hz for 50 ms
void ErrorBeep();   // 200 Hz for 50 ms, then Beep

// Writes text through the console from TextAttr 07h on; each "~" toggles the intensity bit
// and is not written. TextAttr is left as the last "~" set it.
void WriteTilde(std::string_view text);

// Writes the lines through the console from the cursor on, in TextAttr, with a line end
// between each two but none after the last: an explanation that ends on row 25 must not
// scroll the screen.
void WriteLines(std::span<const char* const> lines);

// Puts every part of the screen library back to its start: no windows (their memory
// freed), no screen address, a fresh key reader (lastKey 0), keyEvent 0, no hooks saved,
// the remap table of the mapped pictures all 0. The main program calls it first, so that
// every run starts from the same state. (Defined in screen_library.cpp, above the parts
// it resets.)
void ResetScreenLibrary();

}  // namespace cfg
