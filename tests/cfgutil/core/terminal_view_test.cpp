// Every screen of the utility as an 80 x 24 terminal shows it through the view: at each
// screen of a session that goes through every main-menu entry, the rows left out hold no
// text (only blanks and frame lines), a left-out row with anything on it has its mark, the
// cursor of a line being typed is on the terminal, and the screen's own text shows.
#include <array>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/pc/key_codes.h"
#include "platform/terminal/view.h"
#include "platform/text/glyphs.h"
#include "tools/demo_file.h"

namespace {

using pc::term::View;
using pc::term::ViewFrame;

class TerminalViewTest : public cfgtest::CoreTest {};

bool IsFrameLine(uint8_t character) {
  return character >= 0xB3 && character <= 0xDA;
}

// The view's frame at 80 x 24 of the PC as it stands, checked against the screen memory;
// the frame's rows as text.
std::vector<std::string> CheckedAt24(View& view, const std::string& screen,
                                     const std::string& mustShow) {
  SCOPED_TRACE(screen);
  const pc::term::ViewInput input = pc::term::PcViewInput();
  const ViewFrame frame = view.Place(input, 80, 24, false);
  std::array<uint8_t, pc::kScreenBytes> shown{};
  View::Compose(input.screen, frame, &shown);
  std::vector<std::string> rows;
  for (int row = 0; row < 24; ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column)
      pc::term::AppendGlyph(text, shown[(row * 80 + column) * 2], pc::term::HostCharset::kUtf8);
    rows.push_back(text);
  }
  const int hidden = frame.firstRow == 0 ? 24 : 0;
  for (int column = 0; column < 80; ++column) {
    const uint8_t character = input.screen[(hidden * 80 + column) * 2];
    EXPECT_TRUE(pc::term::ShowsBlank(character) || IsFrameLine(character))
        << "row " << hidden + 1 << " left out with text on it: column " << column + 1;
  }
  const pc::term::ViewMark& mark = hidden == 0 ? frame.above : frame.below;
  EXPECT_EQ(mark.row >= 0, !pc::term::RowIsEmpty(input.screen, hidden))
      << "row " << hidden + 1 << " left out, mark on " << mark.row;
  if (input.readingLine) {
    EXPECT_NE(frame.cursor.style, pc::term::CursorStyle::kHidden) << "the typing cursor";
  }
  std::string all;
  for (const std::string& row : rows) all += row + "\n";
  EXPECT_NE(all.find(mustShow), std::string::npos) << all;
  return rows;
}

TEST_F(TerminalViewTest, EveryScreenCanBeReadAtTwentyFourRows) {
  WriteFile("QUORVEL.EXE", demo::MakeEditorFile(cfg::AreaLayout::LongLayout));
  pc::HeadlessSession s;
  View view;
  int marked = 0, reading = 0;
  const auto check = [&](const char* screen, const char* mustShow, bool fillsAllRows) {
    s.Then([&view, &marked, &reading, screen, mustShow, fillsAllRows] {
      CheckedAt24(view, screen, mustShow);
      // A screen with an empty first or last row shows all of it; a full one shows its mark.
      const ViewFrame frame = view.Place(pc::term::PcViewInput(), 80, 24, false);
      EXPECT_EQ(frame.above.row >= 0 || frame.below.row >= 0, fillsAllRows) << screen;
      if (frame.above.row >= 0 || frame.below.row >= 0) ++marked;
      if (pc::ReadingLine()) ++reading;
    });
  };
  const auto press = [&](uint8_t make, int times = 1) {
    for (int i = 0; i < times; ++i) s.Press({make, true});
  };
  s.Type("");
  check("the name prompt", "Modify file [QUORVEL]:", false);
  s.Type("\r");
  check("the main menu", "Quit/Save", false);
  s.Type("e");
  check("the commands screen", "Restore defaults", true);
  press(pc::kScanDown, 30);
  check("the commands screen, its list scrolled", "[ESC] Save", true);
  press(pc::kScanPgDn, 3);
  check("the commands screen, pages on", "[ESC] Save", true);
  s.Type("\x1b");
  check("the main menu again", "Quit/Save", false);
  s.Type("k");
  check("Keyboard customize", "Press any key", true);
  s.Type(" ");
  check("Keyboard customize, the capture", "Please type CTRL-UP", true);
  for (const uint8_t make : {uint8_t{0x11}, uint8_t{0x1F}}) {  // Ctrl+W, Ctrl+S, each held
    s.Scan({pc::kScanCtrl, make});
    for (int i = 0; i < 20; ++i) s.Scan({});
    s.Scan({static_cast<uint8_t>(make | 0x80), static_cast<uint8_t>(pc::kScanCtrl | 0x80)});
    for (int i = 0; i < 20; ++i) s.Scan({});
  }
  check("Keyboard customize, the keys tried", "Key Pressed ==>", true);
  s.Type("\r");
  s.Type("m");
  check("Memory usage", "(Y/N)", true);
  s.Type("y");
  check("Memory usage, the layers typed", "(1-8):", true);
  s.Type("2\r");
  check("Memory usage, the entries typed", "(200-16000):", true);
  s.Type("4901\r");
  check("Memory usage, the question after", "(Y/N)", true);
  s.Type("n");
  s.Type("d");
  check("Defaults", "Should colors be reset", true);
  s.Type("n");
  s.Type("s");
  check("Screen mode", "Set Initial Screen Mode", false);
  s.Type("\x1b");
  s.Type("h");
  check("Help Directory", "Change Directory for Help File:", false);
  s.Type("\r");
  s.Type("c");
  check("Colors", "Select Color Set", false);
  s.Type("\r");
  check("Colors, the screens", "Edit Screen", false);
  s.Type("\r");
  check("Colors, the items", "Window Border", false);
  s.Type("\r");
  check("the colour picker", "Moves", false);
  press(pc::kScanUp);
  s.Type("\r\x1b\x1b\x1b");
  s.Type("q");
  check("the save question", "Save changes? (Y/N)", false);
  s.Type("n");
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(marked, 11);
  EXPECT_EQ(reading, 4);  // the name, the layers, the entries, the help directory
}

}  // namespace
