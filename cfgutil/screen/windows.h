// The pop-up window stack: framed windows whose covered cells are saved when they open and
// restored, newest first and all in one screen write, when they close.
#pragma once

#include <cstdint>

namespace cfg {

struct PopupWindow {
  int16_t cursorX;           // cursor column in the text window in force before this one
  int16_t cursorY;           // cursor row, same reference
  uint16_t savedAttr;        // TextAttr before this window opened (low byte)
  int16_t left;              // screen column of the interior's left edge
  int16_t top;               // screen row of the interior's top edge
  int16_t width;             // interior width
  int16_t height;            // interior height; for a menu, its number of entries + 1
  uint8_t* savedCells;       // the covered cells, frame included, row after row
  uint16_t savedSize;        // (width + 2) * (height + 2) * 2 bytes
  const uint8_t* menuTable;  // the menu table drawn here; null when none
  int16_t menuItem;          // current menu entry, from 1
  int16_t menuStride;        // bytes per entry of menuTable
  PopupWindow* next;         // the next newer window; null for the newest
};

// The oldest and the newest open window; both null when none is open.
extern PopupWindow* firstWindow;
extern PopupWindow* topWindow;

// Opens a window with interior columns left..right and rows top..bottom, framed in
// attribute, and makes the interior the console's text window in that attribute.
// Pre: 2 <= left <= right <= 79, 2 <= top <= bottom <= 24.
void OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t attribute);
// Closes up to count windows, newest first, restoring what they covered, the text window,
// TextAttr and the cursor; the screen is written once, and not at all if nothing closed.
void CloseWindows(int16_t count);

// Frees every open window without touching the screen (for ResetScreenLibrary).
void DiscardWindows();

}  // namespace cfg
