// build/screenshot, which makes the README pictures: the .BIN is the 4000 bytes of the
// screen, and the .ANS, read back by a small ANSI reader of this test's own, draws the same
// characters in the same colours on an 80-column screen, with no 1Ah in it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tmux_pane.h"

namespace e2e {
namespace {

struct Cell {
  uint8_t character = 0x20;
  uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// The ANSI colour numbers (red 1, blue 4) back to the PC's (blue 1, red 4).
constexpr uint8_t kPcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Reads CP437 text with SGR sequences, CR and LF onto 80 x 25 cells, wrapping after the
// 80th column as ANSI viewers do. Unwritten cells stay blank on black.
std::vector<Cell> ReadAnsi(const std::string& text) {
  std::vector<Cell> cells(80 * 25, Cell{0x20, 0x00});
  int row = 0, column = 0;
  uint8_t attribute = 0x07;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      const std::size_t end = text.find('m', i);
      std::string params = text.substr(i + 2, end - i - 2) + ";";
      for (std::size_t at = 0, semi; (semi = params.find(';', at)) != std::string::npos;
           at = semi + 1) {
        const int p = std::atoi(params.substr(at, semi - at).c_str());
        if (p == 0) attribute = 0x07;
        if (p == 1) attribute |= 0x08;
        if (p == 5) attribute |= 0x80;
        if (p >= 30 && p <= 37) attribute = (attribute & 0xF8) | kPcColor[p - 30];
        if (p >= 40 && p <= 47)
          attribute = static_cast<uint8_t>((attribute & 0x8F) | (kPcColor[p - 40] << 4));
      }
      i = end;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      ++row;
    } else {
      if (column == 80) {
        column = 0;
        ++row;
      }
      if (row < 25) cells[row * 80 + column] = {c, attribute};
      ++column;
    }
  }
  return cells;
}

// The scenes this build can show, from screenshot --list ("name<TAB>built<TAB>what").
std::vector<std::string> BuiltScenes() {
  std::vector<std::string> scenes;
  if (FILE* pipe = popen((BuildPath("screenshot") + " --list").c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
      const std::string text = line;
      if (text.find("\tbuilt\t") != std::string::npos)
        scenes.push_back(text.substr(0, text.find('\t')));
    }
    pclose(pipe);
  }
  return scenes;
}

// Characters an ANSI viewer acts on instead of showing them; the .ANS shows a look-alike.
bool ViewerControl(uint8_t c) {
  return c == 0x00 || c == 0x07 || c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0D || c == 0x1A ||
         c == 0x1B;
}

TEST(ScreenshotTool, TheBinIsTheScreenAndTheAnsDrawsTheSame) {
  const std::vector<std::string> scenes = BuiltScenes();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    test_support::TempDir out("qv_screenshot_test_");
    const std::string command =
        BuildPath("screenshot") + " " + scene + " " + out.path().string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> bin = test_support::ReadBytes(out.path() / (scene + ".BIN"));
    const std::string ans = test_support::ReadText(out.path() / (scene + ".ANS"));
    ASSERT_EQ(bin.size(), 4000u);
    EXPECT_EQ(ans.find('\x1a'), std::string::npos);

    const std::vector<Cell> drawn = ReadAnsi(ans);
    for (int i = 0; i < 2000; ++i) {
      const Cell shown{bin[i * 2], bin[i * 2 + 1]};
      // A blank on black may be left out of a row's end.
      const bool plainBlank =
          (shown.character == 0x20 || shown.character == 0) && (shown.attribute & 0xF0) == 0;
      if (plainBlank && drawn[i].character == 0x20) continue;
      if (ViewerControl(shown.character)) {
        EXPECT_FALSE(ViewerControl(drawn[i].character));
        EXPECT_EQ(drawn[i].attribute, shown.attribute);
        continue;
      }
      ASSERT_EQ(drawn[i], shown) << "column " << i % 80 + 1 << ", row " << i / 80 + 1;
    }
    Checked(scene + ".BIN is 4000 bytes of screen; " + scene + ".ANS draws the same cells, no 1Ah");
  }
}

}  // namespace
}  // namespace e2e
