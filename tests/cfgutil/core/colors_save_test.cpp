// The colour sets editor through the main menu's "Colors" line: an item's new colour reaches
// the editor file through Quit/Save at its set's byte in the area, in both layouts, and
// nothing else in the file changes.
#include <cstdint>
#include <vector>

#include "cfgutil/area/color_positions.h"
#include "cfgutil/area/config_area.h"
#include "core_fixture.h"
#include "platform/pc/key_codes.h"
#include "tools/demo_file.h"

namespace {

constexpr pc::KeyPress kDown{pc::kScanDown, true};
constexpr pc::KeyPress kRight{pc::kScanRight, true};

class ColorsSaveTest : public cfgtest::CoreTest {};

TEST_F(ColorsSaveTest, AnEditedColourIsSavedAtItsSetsByte) {
  struct Edit {
    const char* name;
    const char* menuKeys;  // set, group, item
    pc::KeyPress move;
    uint32_t setOffset;  // the set's place in the area
    int position;
    uint8_t saved;
  };
  const Edit edits[] = {
      {"Monochrome ruler 7Fh, Down", "mep", kDown, 146, cfg::kEditRulerColor, 0x70},
      {"Color highlighted file 7Bh, Right", "cdc", kRight, 90, cfg::kDirectoryHighlightedFile,
       0x0B},
  };
  struct Layout {
    cfg::AreaLayout layout;
    uint32_t area;
  };
  const Layout layouts[] = {{cfg::AreaLayout::LongLayout, cfgtest::kLongArea},
                            {cfg::AreaLayout::ShortLayout, cfgtest::kShortArea}};
  for (const Layout& l : layouts) {
    for (const Edit& e : edits) {
      SCOPED_TRACE(e.name);
      WriteFile("QUORVEL.EXE", demo::MakeEditorFile(l.layout));
      const auto original = ReadFile("QUORVEL.EXE");
      pc::HeadlessSession s;
      // Open the file, "Colors", the item; one move, Enter, Esc up to the main menu, Quit/Save.
      s.Type("\r").Type("c").Type(e.menuKeys).Press(e.move).Type("\r\x1b\x1b\x1b");
      s.Type("q").Then(
          [&] { EXPECT_NE(s.Row(24).find("Save changes? (Y/N)"), std::string::npos); });
      s.Type("y");
      EXPECT_EQ(Run(s), 0);
      const auto saved = ReadFile("QUORVEL.EXE");
      const std::size_t at = l.area + e.setOffset + e.position;
      EXPECT_EQ(cfgtest::DifferingOffsets(original, saved), std::vector<std::size_t>{at});
      ASSERT_GT(saved.size(), at);
      EXPECT_EQ(saved[at], e.saved);
    }
  }
}

}  // namespace
