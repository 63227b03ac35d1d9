// screenshot SCENE OUTDIR: runs cfgutil headless on the long demo file with the keys of one
// scene and saves the screen as the scene's last key left it, in two ANSI-art forms:
//   OUTDIR/SCENE.BIN  the 4000 bytes of video memory as they stand (character, attribute,
//                     160 bytes a row), which is the BIN format of ANSI-art tools
//   OUTDIR/SCENE.ANS  the same screen as CP437 text with SGR colour sequences, for viewers
//                     and terminals (torvane --view)
// tools/make-pictures turns the BIN files into the README's PNG pictures with ansilove.
// `screenshot --list` names the scenes this build can show.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cfgutil/core/cfgutil_main.h"
#include "cfgutil/core/main_menu.h"
#include "platform/headless/headless.h"
#include "platform/pc/video.h"
#include "tools/demo_file.h"

namespace {

// A scene: the keys typed from the start (Enter at "Modify file [QUORVEL]: " opens the demo
// file), as HeadlessSession::Type takes them, and the main menu line (from 0) whose editor
// it shows, -1 for none.
struct Scene {
  const char* name;
  int menuLine;
  const char* keys;
  const char* what;
};

constexpr int kCommandsLine = 2;  // "Editor Configuration"
constexpr int kColorsLine = 5;

constexpr Scene kScenes[] = {
    {"main-menu", -1, "\r", "the main menu"},
    // Colors, the colour set, Edit Screen, "A Window Border": the picker with its preview.
    {"color-picker", kColorsLine, "\rc\r\r\r", "the colour picker and its preview"},
    {"commands", kCommandsLine, "\re", "the editor commands installation screen"},
};

// Whether the utility has the scene's editor: its main menu line runs one.
bool Built(const Scene& scene) {
  return scene.menuLine < 0 || cfg::kMainMenu[scene.menuLine].editor != nullptr;
}

// PC colour numbers (blue 1, green 2, red 4) to the ANSI colour numbers (red 1, green 2,
// blue 4): bits 0 and 2 change places.
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Characters that an ANSI viewer takes as controls (bell, backspace, tab, line feed,
// carriage return, end of file 1Ah, escape 1Bh) or drops (00h), with the nearest glyph that
// it shows as it is: the arrows 1Ah and 1Bh become the triangles 10h and 11h.
struct Substitute {
  uint8_t code;
  uint8_t shown;
};
constexpr Substitute kSubstitutes[] = {
    {0x00, 0x20}, {0x07, 0xF9}, {0x08, 0xDB}, {0x09, 0x6F},
    {0x0A, 0xDB}, {0x0D, 0x0E}, {0x1A, 0x10}, {0x1B, 0x11},
};

uint8_t AnsiCharacter(uint8_t code) {
  for (const Substitute& s : kSubstitutes)
    if (s.code == code) return s.shown;
  return code;
}

// SGR for an attribute: reset, intensity, blink, foreground, background.
std::string Sgr(uint8_t attribute) {
  std::string sgr = "\x1b[0";
  if (attribute & 0x08) sgr += ";1";
  if (attribute & 0x80) sgr += ";5";
  sgr += ";3" + std::to_string(kAnsiColor[attribute & 0x07]);
  sgr += ";4" + std::to_string(kAnsiColor[(attribute >> 4) & 0x07]) + "m";
  return sgr;
}

// A cell that a viewer shows as its own background: a blank on black, not blinking.
bool PlainBlank(const uint8_t* cell) {
  return (cell[0] == 0x00 || cell[0] == 0x20) && (cell[1] & 0xF0) == 0;
}

// Each row up to its last cell that is not a plain blank, the attribute set again only where
// it changes, then a reset and CR LF. A row that fills all 80 columns gets no CR LF: viewers
// and an 80-column terminal wrap there by themselves, and a line end would add an empty row.
// The last row gets none either, so the picture keeps its 25 rows.
std::string AnsiText(const uint8_t* screen) {
  std::string text;
  for (int row = 0; row < pc::kScreenRows; ++row) {
    const uint8_t* rowCells = screen + row * pc::kRowBytes;
    int width = pc::kScreenColumns;
    while (width > 0 && PlainBlank(rowCells + (width - 1) * 2)) --width;
    int current = -1;
    for (int column = 0; column < width; ++column) {
      const uint8_t* cell = rowCells + column * 2;
      if (cell[1] != current) {
        current = cell[1];
        text += Sgr(cell[1]);
      }
      text += static_cast<char>(AnsiCharacter(cell[0]));
    }
    text += "\x1b[0m";
    if (width < pc::kScreenColumns && row + 1 < pc::kScreenRows) text += "\r\n";
  }
  return text;
}

bool WriteBytes(const std::filesystem::path& path, const void* bytes, std::size_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(count));
  return static_cast<bool>(out);
}

int Shoot(const Scene& scene, const std::filesystem::path& outDir) {
  // cfgutil opens QUORVEL.EXE in the current folder: a scratch one with the demo file.
  char pattern[] = "/tmp/qv_screenshot_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::filesystem::path scratch = pattern;
  const std::filesystem::path home = std::filesystem::current_path();
  const std::vector<uint8_t> file = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  WriteBytes(scratch / "QUORVEL.EXE", file.data(), file.size());
  std::filesystem::current_path(scratch);

  std::vector<uint8_t> shot;
  pc::HeadlessSession session;
  session.Type(scene.keys);
  session.Then([&] {
    const uint8_t* screen = pc::DisplayedScreen();
    shot.assign(screen, screen + pc::kScreenBytes);
  });
  // Ends when the script is spent; the file is not saved.
  session.Run([] { return cfg::CfgutilMain(std::nullopt); });

  std::filesystem::current_path(home);
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  if (shot.size() != pc::kScreenBytes) {
    std::fprintf(stderr, "screenshot: %s: the session never reached its last key\n", scene.name);
    return 1;
  }
  const std::string ans = AnsiText(shot.data());
  if (!WriteBytes(outDir / (std::string(scene.name) + ".BIN"), shot.data(), shot.size()) ||
      !WriteBytes(outDir / (std::string(scene.name) + ".ANS"), ans.data(), ans.size())) {
    std::perror(outDir.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Scene& scene : kScenes)
      std::printf("%s\t%s\t%s\n", scene.name, Built(scene) ? "built" : "not-built", scene.what);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: screenshot SCENE OUTDIR | screenshot --list\n");
    return 2;
  }
  for (const Scene& scene : kScenes) {
    if (std::strcmp(argv[1], scene.name) != 0) continue;
    if (!Built(scene)) {
      std::fprintf(stderr, "screenshot: %s (%s): not in this build\n", scene.name, scene.what);
      return 1;
    }
    return Shoot(scene, argv[2]);
  }
  std::fprintf(stderr, "screenshot: no scene %s (screenshot --list names them)\n", argv[1]);
  return 2;
}
