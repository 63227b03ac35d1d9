// The pop-up window stack: opening saves the covered cells and draws the frame; closing
// restores them newest first into a snapshot of the screen, which is written back once.
#include "cfgutil/screen/windows.h"

#include <array>
#include <cstring>

#include "cfgutil/screen/screen.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"

namespace cfg {

std::vector<PopupWindow> windowStack;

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
}  // namespace

PopupWindow* TopWindow() {
  return windowStack.empty() ? nullptr : &windowStack.back();
}

bool OpenWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, uint8_t attribute) {
  if (VideoBuffer == nullptr) {
    pc::WriteLn("Screen not initialized.");
    return false;
  }
  // The frame must lie on the screen too; anything else would save and draw outside
  // screen memory, so such a window is not opened.
  if (left < 2 || right > pc::kScreenColumns - 1 || left > right || top < 2 ||
      bottom > pc::kScreenRows - 1 || top > bottom)
    return false;

  PopupWindow w{};
  w.cursorX = static_cast<int16_t>(pc::WhereX());
  w.cursorY = static_cast<int16_t>(pc::WhereY());
  w.savedAttr = pc::TextAttr;
  w.left = left;
  w.top = top;
  w.width = static_cast<int16_t>(right - left + 1);
  w.height = static_cast<int16_t>(bottom - top + 1);
  w.savedCells.resize(static_cast<std::size_t>((w.height + 2) * (w.width + 2) * 2));

  uint8_t* origin = SavedOrigin(VideoBuffer, w);
  CopyRect(origin, w.savedCells.data(), w, true);
  DrawFrame(origin, attribute, static_cast<uint16_t>(w.width + 1), static_cast<uint16_t>(w.height));
  windowStack.push_back(std::move(w));
  pc::Window(left, top, right, bottom);
  pc::TextAttr = attribute;
  return true;
}

void CloseWindows(int16_t count) {
  if (count < 1 || windowStack.empty()) return;

  std::array<uint8_t, pc::kScreenBytes> snapshot;
  std::memcpy(snapshot.data(), VideoBuffer, snapshot.size());

  for (int pass = 0; pass < count && !windowStack.empty(); ++pass) {
    PopupWindow& closing = windowStack.back();
    pc::TextAttr = closing.savedAttr;
    CopyRect(SavedOrigin(snapshot.data(), closing), closing.savedCells.data(), closing, false);
    const int16_t cursorX = closing.cursorX, cursorY = closing.cursorY;
    windowStack.pop_back();
    if (const PopupWindow* below = TopWindow()) {
      pc::Window(below->left, below->top, below->left + below->width - 1,
                 below->top + below->height - 1);
    } else {
      pc::Window(1, 1, pc::kScreenColumns, pc::kScreenRows);
    }
    pc::GotoXY(cursorX, cursorY);
  }

  CopyToScreen(snapshot.data(), VideoBuffer, pc::kScreenBytes);
}

void DiscardWindows() {
  windowStack.clear();
}

}  // namespace cfg
