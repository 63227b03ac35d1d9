// The editors' toolkit on the area: length-prefixed fields read and written within their
// capacity, the named colour positions against the factory sets, and the numeric limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cfgutil/area/area_text.h"
#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/numeric_fields.h"

namespace {

TEST(AreaText, ReadingClampsALengthByteBeyondTheField) {
  cfg::ResetConfigArea();
  cfg::CommandKeyGroup& group = cfg::CommandGroup(1);
  // A hand-patched file: length FFh in a 5-byte KeySlot, 7Fh in a 3-byte DefaultKey.
  group.keySlot[0] = 0xFF;
  group.defaultKey[0] = 0x7F;
  EXPECT_EQ(cfg::TextLength(group.keySlot), cfg::kKeySlotCapacity);
  EXPECT_EQ(cfg::BytesOf(group.keySlot).size(), 4u);
  EXPECT_EQ(cfg::BytesOf(group.keySlot).data(), group.keySlot + 1);
  EXPECT_EQ(cfg::TextLength(group.defaultKey), cfg::kDefaultKeyCapacity);

  // The last group ends the 705 bytes: its clamped key still ends inside them.
  cfg::CommandKeyGroup& last = cfg::CommandGroup(cfg::kCommandCount);
  last.defaultKey[0] = 0xFF;
  const auto bytes = cfg::BytesOf(last.defaultKey);
  EXPECT_EQ(bytes.data() + bytes.size(), cfg::AreaBytes() + cfg::kLongAreaSize);

  cfg::configArea.helpPath[0] = 200;
  EXPECT_EQ(cfg::TextOf(cfg::configArea.helpPath).size(), 64u);
  cfg::configArea.helpPath[0] = 3;
  std::memcpy(cfg::configArea.helpPath + 1, "C:\\", 3);
  EXPECT_EQ(cfg::TextOf(cfg::configArea.helpPath), "C:\\");
}

TEST(AreaText, WritingStoresLengthAndTextAndNeverPassesTheField) {
  cfg::ResetConfigArea();
  const uint8_t pageLayersBefore = cfg::AreaBytes()[74];
  // 70 characters into the 64 of the help path: cut, and the ctrl-up code behind it stays.
  EXPECT_EQ(cfg::StoreText(cfg::configArea.helpPath, std::string(70, 'X')), 64);
  EXPECT_EQ(cfg::configArea.helpPath[0], 64);
  EXPECT_EQ(cfg::configArea.ctrlUpScan, 0x48);
  EXPECT_EQ(cfg::AreaBytes()[74], pageLayersBefore);

  // A shorter key leaves the bytes behind it as they were; its length says where it ends.
  cfg::CommandKeyGroup& group = cfg::CommandGroup(2);
  const uint8_t key[] = {0x00, 0x3B, 0x00, 0x3C, 0x00, 0x3D};  // F1 F2 F3: 6 bytes
  EXPECT_EQ(cfg::StoreBytes(group.keySlot, key), 4);
  EXPECT_EQ(std::memcmp(group.keySlot, "\x04\x00\x3B\x00\x3C", 5), 0);
  EXPECT_EQ(group.defaultKey[0], 2);  // the neighbour is untouched
  const uint8_t tab[] = {0x09};
  EXPECT_EQ(cfg::StoreBytes(group.keySlot, tab), 1);
  EXPECT_EQ(std::memcmp(group.keySlot, "\x01\x09\x3B\x00\x3C", 5), 0);
}

TEST(ColorPositions, NamesMatchTheFactorySets) {
  cfg::ResetConfigArea();
  struct Case {
    cfg::ColorPosition position;
    uint8_t color, blackWhite;
  };
  // The positions out of their menu order, and one of each screen.
  const Case cases[] = {
      {cfg::kEditWindowBorder, 0x4F, 0x0F},         {cfg::kEditCursorCoordinates, 0x0C, 0x07},
      {cfg::kEditFunctionSetHighlight, 0x1E, 0x7F}, {cfg::kEditRulerColor, 0x4F, 0x7F},
      {cfg::kHelpWindowTitle, 0x1F, 0x0F},          {cfg::kHelpProminentText, 0x1C, 0x0F},
      {cfg::kMainHelpHighlightedText, 0x0F, 0x0F},  {cfg::kDirectoryCurrentDirectory, 0x7F, 0x70},
      {cfg::kDirectoryHighlightedFile, 0x7B, 0x7F}, {cfg::kDirectoryDirectoryName, 0x0C, 0x0F},
      {cfg::kCarriedColorPosition, 0x00, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cfg::ColorAt(cfg::kColorSetColor, c.position), c.color) << c.position;
    EXPECT_EQ(cfg::ColorAt(cfg::kColorSetBlackWhite, c.position), c.blackWhite) << c.position;
    EXPECT_EQ(cfg::ColorAt(cfg::kColorSetMonochrome, c.position), c.blackWhite) << c.position;
  }
}

TEST(NumericFields, LimitsAndSteps) {
  cfg::ResetConfigArea();
  EXPECT_EQ(cfg::ValueOf(cfg::configArea, cfg::kPageLayersField), 8);
  EXPECT_EQ(cfg::ValueOf(cfg::configArea, cfg::kAnimationEntriesField), 16000);
  cfg::StoreValue(cfg::configArea, cfg::kPageLayersField, 3);
  EXPECT_EQ(int{cfg::configArea.pageLayers}, 3);  // packed: read by value
  EXPECT_EQ(cfg::AreaBytes()[74], 3);
  EXPECT_FALSE(cfg::InRange(cfg::kPageLayersField, 0));
  EXPECT_TRUE(cfg::InRange(cfg::kPageLayersField, 8));
  EXPECT_FALSE(cfg::InRange(cfg::kPageLayersField, 9));
  EXPECT_FALSE(cfg::InRange(cfg::kAnimationEntriesField, 199));
  EXPECT_FALSE(cfg::InRange(cfg::kAnimationEntriesField, 16001));
  struct Case {
    uint16_t typed, stored;
  };
  for (const Case c : {Case{250, 300}, Case{200, 200}, Case{15901, 16000}, Case{16000, 16000}})
    EXPECT_EQ(cfg::RoundUpToStep(cfg::kAnimationEntriesField, c.typed), c.stored) << c.typed;
}

}  // namespace
