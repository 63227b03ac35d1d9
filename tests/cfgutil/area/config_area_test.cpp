// The built-in image against the editor's factory settings: the fields of the short part,
// the marker, and the command key groups by number.
#include "cfgutil/area/config_area.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(BuiltInImage, ShortPartFieldsAndMarker) {
  cfg::ResetConfigArea();
  const uint8_t* area = cfg::AreaBytes();
  // +65 ctrl scans, snow, video mode, carried bytes, animation entries, page layers,
  // carried bytes, reset colours, carried bytes.
  const std::vector<uint8_t> expected = {0x48, 0x50, 0x00, 0xFF, 0x00, 0x15, 0x00, 0x80, 0x3E,
                                         0x08, 0x00, 0x41, 0x43, 0x00, 0x00, 0xFF, 0x00, 0x01,
                                         0x4E, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(area + 65, area + 90), expected);
  EXPECT_EQ(area[0], 0);  // empty help directory
  EXPECT_EQ(std::memcmp(area + 174, "\x0A!$%^&!#$(@", 11), 0);
  EXPECT_EQ(std::memcmp(cfg::kBuiltInImage.versionTag,
                        "\x04"
                        "3.00",
                        5),
            0);
  EXPECT_EQ(cfg::kBuiltInImage.areaSignature[0], 0xDA);
  EXPECT_EQ(cfg::kBuiltInImage.areaSignature[99], 0xFC);
}

TEST(BuiltInImage, ColorsAndCommandGroupsByNumber) {
  cfg::ResetConfigArea();
  EXPECT_EQ(cfg::ColorAt(1, 0), 0x4F);
  EXPECT_EQ(cfg::ColorAt(1, 26), 0x4F);
  EXPECT_EQ(cfg::ColorAt(2, 13), 0x70);
  EXPECT_EQ(cfg::ColorAt(3, 25), 0x7F);
  EXPECT_EQ(cfg::ColorAt(3, 27), 0x00);
  EXPECT_EQ(&cfg::ColorAt(2, 0), cfg::AreaBytes() + 118);

  struct Group {
    int number;
    std::vector<uint8_t> bytes;
  };
  const Group groups[] = {
      {1, {2, 0, 0x48, 0, 0, 2, 0, 0x48}},  {42, {2, 0, 0x51, 0, 0, 2, 0, 0x51}},
      {43, {1, 0x09, 0, 0, 0, 1, 0x09, 0}},  // Tab, the one plain key
      {44, {2, 0, 0x0F, 0, 0, 2, 0, 0x0F}}, {65, {2, 0, 0x72, 0, 0, 2, 0, 0x72}},
  };
  for (const Group& g : groups) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&cfg::CommandGroup(g.number));
    EXPECT_EQ(bytes - cfg::AreaBytes(), 185 + 8 * (g.number - 1));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), g.bytes) << "command " << g.number;
  }
}

TEST(BuiltInImage, ResetUndoesChanges) {
  cfg::configArea.pageLayers = 3;
  cfg::ColorAt(1, 4) = 0x77;
  cfg::ResetConfigArea();
  EXPECT_EQ(std::memcmp(&cfg::configArea, &cfg::kBuiltInImage.area, sizeof cfg::configArea), 0);
}

}  // namespace
