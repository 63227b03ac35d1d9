// The command list of the commands screen, in screen order.
#include "cfgutil/keys/command_rows.h"

namespace cfg {
namespace {

constexpr std::array<CommandRow, kCommandCount> kCommandRows = {{
    {1, "Cursor Up"},
    {2, "Cursor Down"},
    {3, "Cursor Left"},
    {4, "Cursor Right"},
    {31, "First character on line"},
    {32, "Last character on line"},
    {33, "Upper-left corner"},
    {34, "Lower-right corner"},
    {39, "Left border of screen"},
    {40, "Right border of screen"},
    {41, "Top of screen"},
    {42, "Bottom of screen"},
    {43, "Move to next Tab setting"},
    {44, "Move to previous Tab"},
    {35, "Increase foreground color"},
    {36, "Decrease foreground color"},
    {38, "Increase background color"},
    {37, "Decrease background color"},
    {5, "Change color attributes"},
    {6, "Block commands"},
    {7, "Clear Screen"},
    {8, "Default colors"},
    {9, "Select edit page/layer"},
    {10, "Display function key sets"},
    {11, "Global screen operations"},
    {12, "Help"},
    {13, "Insert line"},
    {14, "Animation Options"},
    {15, "Delete a file"},
    {16, "Load a file"},
    {17, "Toggle line draw mode"},
    {18, "Ruler"},
    {19, "Change current directory"},
    {20, "Paint area"},
    {21, "Animation screen redraw"},
    {22, "Restore line"},
    {23, "Save screen"},
    {24, "Set Tab line"},
    {25, "Use colors under cursor"},
    {26, "View a file"},
    {27, "Edit animation character"},
    {28, "Exit Quorvel"},
    {29, "Delete line"},
    {30, "Delete animation entry"},
    {65, "Toggle full screen edit"},
    {45, "Special character 1"},
    {46, "Special character 2"},
    {47, "Special character 3"},
    {48, "Special character 4"},
    {49, "Special character 5"},
    {50, "Special character 6"},
    {51, "Special character 7"},
    {52, "Special character 8"},
    {53, "Special character 9"},
    {54, "Special character 10"},
    {55, "Select function set 1"},
    {56, "Select function set 2"},
    {57, "Select function set 3"},
    {58, "Select function set 4"},
    {59, "Select function set 5"},
    {60, "Select function set 6"},
    {61, "Select function set 7"},
    {62, "Select function set 8"},
    {63, "Select function set 9"},
    {64, "Select function set 10"},
}};

// Every command once, every name within its room.
constexpr bool EveryCommandOnceAndNamesFit() {
  std::array<bool, kCommandCount + 1> seen{};
  for (const CommandRow& row : kCommandRows) {
    if (row.command < 1 || row.command > kCommandCount || seen[row.command]) return false;
    if (row.name.empty() || row.name.size() > kCommandNameCapacity) return false;
    seen[row.command] = true;
  }
  return true;
}
static_assert(EveryCommandOnceAndNamesFit());

}  // namespace

std::array<CommandRow, kCommandCount> CommandRows = kCommandRows;

}  // namespace cfg
