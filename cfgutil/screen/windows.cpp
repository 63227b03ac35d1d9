// The pop-up window stack: opening saves the covered cells and draws the frame; closing
// restores them newest first into a snapshot of the screen, which is written back once.
#include "cfgutil/screen/windows.h"

#include <array>
#include <cstring>

#include "cfgutil/screen/screen.h"
#include "platform/console.h"
#include "platform/video.h"

namespace cfg {

PopupWindow* firstWindow = nullptr;
PopupWindow* topWindow = nullptr;

namespace {
// The saved rectangle: the interior and its one-cell frame.
uint8_t* SavedOrigin(uint8_t* screen, const PopupWindow& w) {
  return CellAddress(screen, w.left - 1, w.top - 1);
}

void CopyRect(uint8_t* screenCell, uint8_t* buffer, const PopupWindow& w, bool toBuffer) {
  const std::size_t rowBytes = static_cast<std::size_t>(w.width + 2) * 2;
  for (int row = 0; row < w.height + 2; ++row) {
    uint8_t* line = screenCell + row * pc::kRowBytes;
    uint8_t* saved = buffer + row * rowBytes;
    if (toBuffer)
      std::memcpy(saved, line, rowBytes);
    else
      std::memcpy(line, saved, rowBytes);
  }
}

void Free(PopupWindow* w) {
  delete[] w->savedCells;
  delete w;
}
}  // namespace

void OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t attribute) {
  if (VideoBuffer == nullptr) {
    pc::WriteLn("Screen not initialized.");
    return;
  }
  // The frame must lie on the screen too; anything else would save and draw outside
  // screen memory, so such a window is not opened.
  if (left < 2 || right > pc::kScreenColumns - 1 || left > right || top < 2 ||
      bottom > pc::kScreenRows - 1 || top > bottom)
    return;

  auto* w = new PopupWindow{};
  w->cursorX = static_cast<int16_t>(pc::WhereX());
  w->cursorY = static_cast<int16_t>(pc::WhereY());
  w->savedAttr = pc::TextAttr;
  w->left = left;
  w->top = top;
  w->width = static_cast<int16_t>(right - left + 1);
  w->height = static_cast<int16_t>(bottom - top + 1);
  w->savedSize = static_cast<uint16_t>((w->height + 2) * (w->width + 2) * 2);
  w->savedCells = new uint8_t[w->savedSize];

  if (firstWindow == nullptr) {
    firstWindow = w;
  } else {
    PopupWindow* last = firstWindow;
    while (last->next != nullptr) last = last->next;
    last->next = w;
  }

  uint8_t* origin = SavedOrigin(VideoBuffer, *w);
  CopyRect(origin, w->savedCells, *w, true);
  DrawFrame(origin, attribute, static_cast<uint16_t>(w->width + 1),
            static_cast<uint16_t>(w->height));
  pc::Window(left, top, right, bottom);
  pc::TextAttr = attribute;
  topWindow = w;
}

void CloseWindows(int16_t count) {
  if (count < 1 || firstWindow == nullptr) return;

  std::array<uint8_t, pc::kScreenBytes> snapshot;
  std::memcpy(snapshot.data(), VideoBuffer, snapshot.size());
  bool closedAny = false;

  for (int pass = 0; pass < count && firstWindow != nullptr; ++pass) {
    PopupWindow* previous = nullptr;
    PopupWindow* closing = firstWindow;
    while (closing->next != nullptr) {
      previous = closing;
      closing = closing->next;
    }
    if (previous == nullptr) {
      firstWindow = nullptr;
      topWindow = nullptr;
      pc::Window(1, 1, pc::kScreenColumns, pc::kScreenRows);
    } else {
      previous->next = nullptr;
      topWindow = previous;
      pc::Window(previous->left, previous->top, previous->left + previous->width - 1,
                 previous->top + previous->height - 1);
    }
    pc::TextAttr = static_cast<uint8_t>(closing->savedAttr);
    pc::GotoXY(closing->cursorX, closing->cursorY);
    CopyRect(SavedOrigin(snapshot.data(), *closing), closing->savedCells, *closing, false);
    Free(closing);
    closedAny = true;
  }

  if (closedAny) CopyToScreen(snapshot.data(), VideoBuffer, pc::kScreenBytes);
}

void DiscardWindows() {
  while (firstWindow != nullptr) {
    PopupWindow* next = firstWindow->next;
    Free(firstWindow);
    firstWindow = next;
  }
  topWindow = nullptr;
}

}  // namespace cfg
