// Pop-up menus: drawing a menu table into a new window, and the key loop that moves the
// highlight bar over the selectable entries and picks one.
#include "cfgutil/screen/menu.h"

#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/program.h"
#include "platform/pc/video.h"

namespace cfg {

namespace {
std::string_view Entry(const uint8_t* table, int stride, int number) {
  return TextOf(MenuEntry(table, static_cast<std::size_t>(stride), number));
}

bool IsSelectable(std::string_view entry) {
  return !entry.empty() && entry[0] == kSelectableMark;
}

// The first character behind the mark that is not a blank; 0 when there is none.
char HotKey(std::string_view entry) {
  for (std::size_t i = 1; i < entry.size(); ++i)
    if (entry[i] != ' ') return entry[i];
  return 0;
}

bool IsCapital(uint8_t c) {
  return c >= 'A' && c <= 'Z';
}

[[noreturn]] void WriteAndEnd(std::string_view message) {
  pc::Write(message);
  pc::Halt(0);
}
}  // namespace

void EndWithoutWindow() {
  WriteAndEnd("N_W");
}

void DrawMenu(int16_t column, int16_t row, uint8_t attribute, const uint8_t* table,
              int16_t stride) {
  int entries = 0;
  int widest = 0;
  for (std::string_view e = Entry(table, stride, 1); !e.empty();
       e = Entry(table, stride, entries + 1)) {
    ++entries;
    const int shown = static_cast<int>(e.size()) - (IsSelectable(e) ? 1 : 0);
    if (shown > widest) widest = shown;
  }

  if (!OpenWindow(column, row, static_cast<int16_t>(column + widest + 1),
                  static_cast<int16_t>(row + entries), attribute))
    return;  // nothing to draw the menu into

  // One column and one row beyond the interior, so that the line end after the last row
  // neither wraps nor scrolls the menu.
  pc::Window(column, row, column + widest + 2, row + entries + 1);
  TopWindow()->menu = MenuState{table, 1, stride};

  // The N entries, then the terminating one, which shows as an empty row.
  for (int n = 1; n <= entries + 1; ++n) {
    std::string_view e = Entry(table, stride, n);
    pc::TextAttr = attribute;
    pc::Write(' ');
    pc::TextAttr = static_cast<uint8_t>(attribute | pc::kIntensityBit);
    if (IsSelectable(e)) {
      // The leading blanks and the hot letter are bright, the rest plain.
      e.remove_prefix(1);
      while (!e.empty()) {
        const auto c = static_cast<uint8_t>(e.front());
        e.remove_prefix(1);
        pc::Write(static_cast<char>(c));
        if (IsCapital(c)) break;
      }
      pc::TextAttr = attribute;
    }
    pc::Write(e);
    pc::WriteLn();
  }
}

int16_t RunMenu() {
  PopupWindow* top = TopWindow();
  if (top == nullptr) EndWithoutWindow();
  const PopupWindow& w = *top;
  MenuState& menu = top->menu;
  const int entries = w.height - 1;
  // A window that holds no menu has no selectable entry, so it ends in "N_O" below
  // instead of reading a table that is not there.
  auto selectable = [&menu, entries](int n) {
    return menu.table != nullptr && n >= 1 && n <= entries &&
           IsSelectable(Entry(menu.table, menu.stride, n));
  };

  for (;;) {
    for (int attempts = 1; !selectable(menu.item);) {
      if (++menu.item > entries) menu.item = 1;
      if (++attempts > w.height) WriteAndEnd("N_O");
    }

    uint8_t* bar = CellAddress(VideoBuffer, w.left, w.top + menu.item - 1);
    SwapColors(bar, w.width, 1);
    const char key = pc::UpCase(pc::ReadKey());
    SwapColors(bar, w.width, 1);

    if (key == kEnterKey) return menu.item;
    if (key == kEscKey) return kMenuEscaped;
    if (key == 0) {
      // An arrow key's extended code is its make code.
      const auto scan = static_cast<uint8_t>(pc::ReadKey());
      if (scan == pc::kScanUp) {
        do {
          if (--menu.item < 1) menu.item = static_cast<int16_t>(entries);
        } while (!selectable(menu.item));
      } else if (scan == pc::kScanDown) {
        ++menu.item;
      }
      continue;
    }
    for (int n = 1; n <= entries; ++n)
      if (selectable(n) && pc::UpCase(HotKey(Entry(menu.table, menu.stride, n))) == key)
        return static_cast<int16_t>(n);
  }
}

namespace {
bool TopWindowShows(const uint8_t* table) {
  const PopupWindow* top = TopWindow();
  return top != nullptr && top->menu.table == table;
}
}  // namespace

int16_t PopupMenu(int16_t column, int16_t row, uint8_t attribute, const uint8_t* table,
                  int16_t stride) {
  HideCursor();
  if (!TopWindowShows(table)) DrawMenu(column, row, attribute, table, stride);
  // A menu that could not be opened (no screen address, or too big for the screen) runs
  // no other window's menu and reads no key.
  if (!TopWindowShows(table)) return kMenuNotOpened;
  return RunMenu();
}

}  // namespace cfg
