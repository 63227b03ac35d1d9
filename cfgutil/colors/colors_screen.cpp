// The colour sets editor: the explanation of the three sets, the set menu, the group menu,
// the four item menus with the set byte and sample each item is edited with, and the copy of
// the chosen set out of the area and back.
#include "cfgutil/colors/colors_screen.h"

#include <cstring>
#include <iterator>

#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/colors/color_items.h"
#include "cfgutil/colors/color_picker.h"
#include "cfgutil/colors/color_preview.h"
#include "cfgutil/colors/working_set.h"
#include "cfgutil/screen/menu.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"

namespace cfg {
namespace {

// An item menu: a blank first line, then the items; entry n + 2 is items[n].
template <std::size_t Stride, std::size_t N>
constexpr auto ItemMenuTable(const ColorItem (&items)[N]) {
  MenuLine lines[N + 1] = {{" "}};
  for (std::size_t i = 0; i < N; ++i) lines[i + 1] = {items[i].name, true};
  return MakeMenuTable<Stride>(lines);
}

constexpr int16_t kEditScreenStride = 26;
constexpr int16_t kPopUpHelpStride = 20;
constexpr int16_t kMainHelpStride = 20;
constexpr int16_t kDirectoryStride = 21;
constexpr auto kEditScreenMenu = ItemMenuTable<kEditScreenStride>(kEditScreenItems);
constexpr auto kPopUpHelpMenu = ItemMenuTable<kPopUpHelpStride>(kPopUpHelpItems);
constexpr auto kMainHelpMenu = ItemMenuTable<kMainHelpStride>(kMainHelpItems);
constexpr auto kDirectoryMenu = ItemMenuTable<kDirectoryStride>(kDirectoryItems);

struct ItemGroup {
  const uint8_t* menu;
  int16_t stride;
  const ColorItem* items;
  int16_t itemCount;
};
constexpr int kFirstItemEntry = 2;

// By the group menu's entries, from kFirstGroupEntry on.
constexpr ItemGroup kGroups[] = {
    {kEditScreenMenu.data(), kEditScreenStride, kEditScreenItems, std::size(kEditScreenItems)},
    {kPopUpHelpMenu.data(), kPopUpHelpStride, kPopUpHelpItems, std::size(kPopUpHelpItems)},
    {kMainHelpMenu.data(), kMainHelpStride, kMainHelpItems, std::size(kMainHelpItems)},
    {kDirectoryMenu.data(), kDirectoryStride, kDirectoryItems, std::size(kDirectoryItems)},
};

constexpr int16_t kGroupStride = 19;
// The group menu: its title, a blank line, then the groups by the names they have.
constexpr auto kEditColorsMenu = [] {
  MenuLine lines[2 + std::size(kColorItemGroups)] = {{"   Edit Colors"}, {" "}};
  for (std::size_t i = 0; i < std::size(kColorItemGroups); ++i)
    lines[2 + i] = {kColorItemGroups[i].name, true};
  return MakeMenuTable<kGroupStride>(lines);
}();
constexpr int kFirstGroupEntry = 3;
static_assert(std::size(kGroups) == 4);

// Entries 3, 4 and 5 choose the area's sets 0, 1 and 2: colour, black and white, monochrome.
constexpr int16_t kSetStride = 17;
constexpr auto kColorSetMenu = MakeMenuTable<kSetStride>({{"Select Color Set"},
                                                          {" "},
                                                          {"  Color", true},
                                                          {"  Black & White", true},
                                                          {"  Monochrome", true}});
constexpr int kFirstSetEntry = 3;
constexpr int kSetCount = 3;

constexpr int16_t kSetMenuColumn = 10, kSetMenuRow = 7;
constexpr int16_t kGroupMenuColumn = 12, kGroupMenuRow = 8;
constexpr int16_t kItemMenuColumn = 3, kItemMenuRow = 3;

// Rows 21-25 under the menus; written once, cleared at the first return from the set menu.
constexpr int kExplanationRow = 21;
constexpr const char* kExplanation[] = {
    "Quorvel holds three complete sets of configurable colors.  Which set is used",
    "depends on the initial screen mode specified.  If the screen mode is set to",
    "to default, Quorvel will decide at run-time which set to use.  The sets are",
    "for color, CGA users with one-color (composite) monitors, and monochrome users.",
    "Please select the color set to edit.",
};

void WriteExplanation() {
  pc::TextAttr = kPlainAttr;
  pc::GotoXY(1, kExplanationRow);
  WriteLines(kExplanation);
}

void ItemLoop(const ItemGroup& group) {
  int16_t choice;
  do {
    choice = PopupMenu(kItemMenuColumn, kItemMenuRow, kPlainAttr, group.menu, group.stride);
    const int index = choice - kFirstItemEntry;
    if (index >= 0 && index < group.itemCount) {
      const ColorItem& item = group.items[index];
      itemTitle = item.name;
      ColorPicker(&workingSet[item.position], item.kind);
    }
  } while (choice >= 0);
}

void GroupLoop() {
  int16_t choice;
  do {
    choice = PopupMenu(kGroupMenuColumn, kGroupMenuRow, kPlainAttr, kEditColorsMenu.data(),
                       kGroupStride);
    const int index = choice - kFirstGroupEntry;
    if (index >= 0 && index < static_cast<int>(std::size(kGroups))) {
      ItemLoop(kGroups[index]);
      CloseWindows(1);  // the item menu
      choice = 0;
    }
  } while (choice >= 0);
}

}  // namespace

void ColorsScreen() {
  WriteExplanation();
  int16_t choice;
  do {
    choice = PopupMenu(kSetMenuColumn, kSetMenuRow, kPlainAttr, kColorSetMenu.data(), kSetStride);
    // Cleared in plain text, so that the rows look as the main menu phase left them.
    pc::Window(1, kExplanationRow, pc::kScreenColumns, pc::kScreenRows);
    pc::TextAttr = kPlainAttr;
    pc::ClrScr();
    const int set = choice - kFirstSetEntry;
    if (set >= 0 && set < kSetCount) {
      std::memcpy(workingSet, configArea.colorSets[set], kColorSetSize);
      GroupLoop();
      CloseWindows(1);  // the group menu
      std::memcpy(configArea.colorSets[set], workingSet, kColorSetSize);
    }
  } while (choice >= 0);
  CloseWindows(1);  // the set menu
  ShowCursor();
}

}  // namespace cfg
