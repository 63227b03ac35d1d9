// Whole pictures through torvane --view: the README's three screens of cfgutil (their .ANS
// beside the 4000 bytes of the screen, .BIN) and two pictures drawn as the DOS art editors
// wrote them (tests/torvane/view/art: full rows that wrap, runs of cursor moves, a comment
// block; 160 columns with iCE colours, saves and restores). Each is shown without a fault:
// nothing on standard error, only SGR sequences and glyphs, and the cells of the test's own
// reading of the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/torvane_process.h"
#include "torvane/view/screen_reading.h"

namespace view_test {
namespace {

const std::string kPictures = std::string(QV_SOURCE_DIR) + "/docs/pictures/";
const std::string kArt = std::string(QV_SOURCE_DIR) + "/tests/torvane/view/art/";

// Width and iCE flag as the SAUCE record at the end says (80 and none without one).
void ReadRecord(const std::string& bytes, int* width, bool* ice) {
  *width = 80;
  *ice = false;
  if (bytes.size() < 128 || bytes.compare(bytes.size() - 128, 7, "SAUCE00") != 0) return;
  const auto byte = [&](std::size_t at) {
    return static_cast<uint8_t>(bytes[bytes.size() - 128 + at]);
  };
  if (byte(94) == 1 && byte(95) == 1) *width = byte(96) | byte(97) << 8;
  *ice = (byte(105) & 1) != 0;
}

TEST(ViewArt, FivePicturesAreShownWithoutAFault) {
  const std::vector<std::string> files = {
      kPictures + "main-menu.ANS", kPictures + "color-picker.ANS", kPictures + "commands.ANS",
      kArt + "logo.ans", kArt + "wide.ans"};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string bytes = test_support::ReadText(file);
    ASSERT_FALSE(bytes.empty());
    int width = 0;
    bool ice = false;
    ReadRecord(bytes, &width, &ice);
    torvane_test::ScratchDir dir;
    const Viewed viewed = View(dir, {file});
    EXPECT_EQ(viewed.status, 0);
    EXPECT_EQ(viewed.errors, "");
    std::string fault;
    const Screen shown = OutputScreen(viewed.out, &fault);
    EXPECT_EQ(fault, "");
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(shown == DriverScreen(bytes, width, ice));
    for (const auto& row : shown) EXPECT_LE(row.size(), static_cast<std::size_t>(width));
  }
}

// The README's pictures show the screen they were taken from: each cell of the .BIN, but
// for the controls, which the .ANS writes as look-alikes.
TEST(ViewArt, TheReadmePicturesShowTheirScreens) {
  for (const char* scene : {"main-menu", "color-picker", "commands"}) {
    SCOPED_TRACE(scene);
    torvane_test::ScratchDir dir;
    const Viewed viewed = View(dir, {kPictures + scene + ".ANS"});
    std::string fault;
    const Screen shown = OutputScreen(viewed.out, &fault);
    const std::vector<uint8_t> bin =
        test_support::ReadBytes(kPictures + std::string(scene) + ".BIN");
    ASSERT_EQ(bin.size(), 4000u);
    // Rows without a cell that shows at the end of the screen are left out.
    ASSERT_LE(shown.size(), 25u);
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        const uint8_t character = bin[(row * 80 + column) * 2];
        const uint8_t attribute = bin[(row * 80 + column) * 2 + 1];
        const bool written = static_cast<std::size_t>(row) < shown.size() &&
                             static_cast<std::size_t>(column) < shown[row].size();
        const Shown cell = written ? shown[row][column] : Shown{};
        if (character < 0x20 || character == 0xFF || character == 0x7F) continue;
        const char32_t glyph = character == ' ' || (attribute & 0x0F) == ((attribute >> 4) & 7)
                                   ? U' '
                                   : pc::kCp437Unicode[character];
        EXPECT_EQ(cell.glyph, glyph) << "row " << row + 1 << ", column " << column + 1;
        if (glyph == U' ' && (attribute & 0x70) == 0) continue;  // the terminal's own blank
        EXPECT_EQ(cell.fg, attribute & 0x0F) << "row " << row + 1 << ", column " << column + 1;
        EXPECT_EQ(cell.bg, (attribute >> 4) & 7) << "row " << row + 1 << ", column " << column + 1;
        EXPECT_EQ(cell.blink, (attribute & 0x80) != 0);
      }
    }
  }
}

}  // namespace
}  // namespace view_test
