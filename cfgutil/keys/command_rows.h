// The commands screen's list: the editor's 65 commands in the order the screen shows them,
// each with its name and the screen's working state for its row.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "cfgutil/area/config_area.h"

namespace cfg {

constexpr std::size_t kCommandNameCapacity = 25;
// A KeySlot whole: its length byte and the four bytes behind it.
using KeySlotBytes = std::array<uint8_t, sizeof(CommandKeyGroup::keySlot)>;

struct CommandRow {
  uint16_t command;           // the CommandKeyGroup shown on this row, 1..65
  std::string_view name;      // at most kCommandNameCapacity characters
  uint8_t duplicate = 0;      // 1 while the row's key equals another row's; shown as "*"
  KeySlotBytes keyOnEntry{};  // the command's KeySlot, all five bytes, as the screen opened
};

// Row 1 first. The command numbers follow the editor's table; the screen groups them:
// cursor keys, line and screen moves, colour steps, the Alt+letter commands in letter
// order, then full-screen edit, the special characters and the function sets.
extern std::array<CommandRow, kCommandCount> CommandRows;

}  // namespace cfg
