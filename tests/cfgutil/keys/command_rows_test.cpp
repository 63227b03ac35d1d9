// The command list: every command on its screen row under its name, and the factory key of
// each command as the built-in area holds it, in KeySlot and DefaultKey alike.
#include "cfgutil/keys/command_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfgutil/area/config_area.h"

namespace {

struct Command {
  int command;
  int row;
  std::string name;
  std::vector<uint8_t> factoryKey;
};

// By command number: the editor's own table of its commands.
const Command kCommands[] = {
    {1, 1, "Cursor Up", {0x00, 0x48}},
    {2, 2, "Cursor Down", {0x00, 0x50}},
    {3, 3, "Cursor Left", {0x00, 0x4B}},
    {4, 4, "Cursor Right", {0x00, 0x4D}},
    {5, 19, "Change color attributes", {0x00, 0x1E}},
    {6, 20, "Block commands", {0x00, 0x30}},
    {7, 21, "Clear Screen", {0x00, 0x2E}},
    {8, 22, "Default colors", {0x00, 0x20}},
    {9, 23, "Select edit page/layer", {0x00, 0x12}},
    {10, 24, "Display function key sets", {0x00, 0x21}},
    {11, 25, "Global screen operations", {0x00, 0x22}},
    {12, 26, "Help", {0x00, 0x23}},
    {13, 27, "Insert line", {0x00, 0x17}},
    {14, 28, "Animation Options", {0x00, 0x24}},
    {15, 29, "Delete a file", {0x00, 0x25}},
    {16, 30, "Load a file", {0x00, 0x26}},
    {17, 31, "Toggle line draw mode", {0x00, 0x32}},
    {18, 32, "Ruler", {0x00, 0x31}},
    {19, 33, "Change current directory", {0x00, 0x18}},
    {20, 34, "Paint area", {0x00, 0x19}},
    {21, 35, "Animation screen redraw", {0x00, 0x10}},
    {22, 36, "Restore line", {0x00, 0x13}},
    {23, 37, "Save screen", {0x00, 0x1F}},
    {24, 38, "Set Tab line", {0x00, 0x14}},
    {25, 39, "Use colors under cursor", {0x00, 0x16}},
    {26, 40, "View a file", {0x00, 0x2F}},
    {27, 41, "Edit animation character", {0x00, 0x11}},
    {28, 42, "Exit Quorvel", {0x00, 0x2D}},
    {29, 43, "Delete line", {0x00, 0x15}},
    {30, 44, "Delete animation entry", {0x00, 0x2C}},
    {31, 5, "First character on line", {0x00, 0x77}},
    {32, 6, "Last character on line", {0x00, 0x75}},
    {33, 7, "Upper-left corner", {0x00, 0x84}},
    {34, 8, "Lower-right corner", {0x00, 0x76}},
    {35, 15, "Increase foreground color", {0x00, 0x90}},
    {36, 16, "Decrease foreground color", {0x00, 0x96}},
    {37, 18, "Decrease background color", {0x00, 0x73}},
    {38, 17, "Increase background color", {0x00, 0x74}},
    {39, 9, "Left border of screen", {0x00, 0x47}},
    {40, 10, "Right border of screen", {0x00, 0x4F}},
    {41, 11, "Top of screen", {0x00, 0x49}},
    {42, 12, "Bottom of screen", {0x00, 0x51}},
    {43, 13, "Move to next Tab setting", {0x09}},
    {44, 14, "Move to previous Tab", {0x00, 0x0F}},
    {45, 46, "Special character 1", {0x00, 0x3B}},
    {46, 47, "Special character 2", {0x00, 0x3C}},
    {47, 48, "Special character 3", {0x00, 0x3D}},
    {48, 49, "Special character 4", {0x00, 0x3E}},
    {49, 50, "Special character 5", {0x00, 0x3F}},
    {50, 51, "Special character 6", {0x00, 0x40}},
    {51, 52, "Special character 7", {0x00, 0x41}},
    {52, 53, "Special character 8", {0x00, 0x42}},
    {53, 54, "Special character 9", {0x00, 0x43}},
    {54, 55, "Special character 10", {0x00, 0x44}},
    {55, 56, "Select function set 1", {0x00, 0x68}},
    {56, 57, "Select function set 2", {0x00, 0x69}},
    {57, 58, "Select function set 3", {0x00, 0x6A}},
    {58, 59, "Select function set 4", {0x00, 0x6B}},
    {59, 60, "Select function set 5", {0x00, 0x6C}},
    {60, 61, "Select function set 6", {0x00, 0x6D}},
    {61, 62, "Select function set 7", {0x00, 0x6E}},
    {62, 63, "Select function set 8", {0x00, 0x6F}},
    {63, 64, "Select function set 9", {0x00, 0x70}},
    {64, 65, "Select function set 10", {0x00, 0x71}},
    {65, 45, "Toggle full screen edit", {0x00, 0x72}},
};

TEST(CommandRows, EveryCommandOnItsRowWithItsNameAndFactoryKey) {
  ASSERT_EQ(std::size(kCommands), static_cast<std::size_t>(cfg::kCommandCount));
  for (const Command& c : kCommands) {
    const cfg::CommandRow& row = cfg::CommandRows[c.row - 1];
    EXPECT_EQ(row.command, c.command) << c.name;
    EXPECT_EQ(row.name, c.name) << c.command;

    const cfg::CommandKeyGroup& group = cfg::kBuiltInImage.area.commandKeys[c.command - 1];
    std::vector<uint8_t> keySlot(group.keySlot, group.keySlot + 5);
    std::vector<uint8_t> defaultKey(group.defaultKey, group.defaultKey + 3);
    std::vector<uint8_t> expectedSlot(5, 0), expectedDefault(3, 0);
    expectedSlot[0] = expectedDefault[0] = static_cast<uint8_t>(c.factoryKey.size());
    std::copy(c.factoryKey.begin(), c.factoryKey.end(), expectedSlot.begin() + 1);
    std::copy(c.factoryKey.begin(), c.factoryKey.end(), expectedDefault.begin() + 1);
    EXPECT_EQ(keySlot, expectedSlot) << c.name;
    EXPECT_EQ(defaultKey, expectedDefault) << c.name;
  }
}

}  // namespace
