// The pop-up window stack: framed windows whose covered cells are saved when they open and
// restored, newest first and all in one screen write, when they close.
#pragma once

#include <cstdint>
#include <vector>

namespace cfg {

// The menu drawn in a window (menu.h): its table, its current entry and the entry size.
struct MenuState {
  const uint8_t* table = nullptr;  // null when the window holds no menu
  int16_t item = 1;                // current entry, from 1
  int16_t stride = 0;              // bytes per entry of the table
};

struct PopupWindow {
  int16_t cursorX;                  // cursor column in the text window in force before this one
  int16_t cursorY;                  // cursor row, same reference
  uint8_t savedAttr;                // TextAttr before this window opened
  int16_t left;                     // screen column of the interior's left edge
  int16_t top;                      // screen row of the interior's top edge
  int16_t width;                    // interior width
  int16_t height;                   // interior height; for a menu, its number of entries + 1
  std::vector<uint8_t> savedCells;  // the covered cells, frame included, row after row:
                                    // (width + 2) * (height + 2) * 2 bytes
  MenuState menu;
};

// The open windows, oldest first; the last one is the top window.
extern std::vector<PopupWindow> windowStack;
// The newest open window; null when none is open.
PopupWindow* TopWindow();

// Opens a window with interior columns left..right and rows top..bottom, framed in
// attribute, and makes the interior the console's text window in that attribute. False,
// with no window drawn, when there is no screen to draw on (it writes "Screen not
// initialized." then) or the frame would not lie on it.
// Pre: 2 <= left <= right <= 79, 2 <= top <= bottom <= 24.
bool OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t attribute);
// Closes up to count windows, newest first, restoring what they covered, the text window,
// TextAttr and the cursor; the screen is written once, and not at all if nothing closed.
void CloseWindows(int16_t count);

// Frees every open window without touching the screen (for ResetScreenLibrary).
void DiscardWindows();

}  // namespace cfg
