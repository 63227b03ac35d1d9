// The stored pictures: the colour picker's grid and the seven samples of the editor's screens
// that the colour preview paints in the colours of a set. Each sample is kept as rows of text
// with one colour key per cell under it (digit k: colour slot k, Y: the fixed yellow), and
// crunched into its stream while compiling; the grid is made by a loop. Each stream has the
// length the program has always stored for it, reached by how its blanks, runs and colour
// codes are written, never by changing a cell.
#include "cfgutil/screen/stored_images.h"

#include <array>
#include <cstdint>

#include "cfgutil/screen/image_crunch.h"

namespace cfg {

namespace {

using crunch::Cell;
using crunch::CrunchedLength;
using crunch::Line;
using crunch::Options;
using crunch::PictureRow;
using crunch::ToLines;

// Rows 5-20: foreground k = 0-15 on row 5 + k, in eight groups of three cells (a blank, the
// lower half block DCh, a blank) on background b = 0-7 at columns 2 + 3b to 4 + 3b; the
// blanks are in foreground k too, so that an underline (foreground 1 on the monochrome
// adapter) runs along its own row. Row 21:
// a blank group, then three upper half blocks DFh in foreground b on black under each
// background b = 1-7, so that every background column seems to reach half a row lower.
constexpr std::array<Line, 17> ColorGridLines() {
  constexpr uint8_t kLowerHalf = 0xDC, kUpperHalf = 0xDF;
  std::array<Line, 17> lines{};
  for (int k = 0; k < 16; ++k) {
    Line& line = lines[static_cast<std::size_t>(k)];
    line.row = 5 + k;
    for (int b = 0; b < 8; ++b) {
      const auto fg = static_cast<uint8_t>(k), bg = static_cast<uint8_t>(b);
      line.cells[static_cast<std::size_t>(line.count++)] = {' ', fg, bg, true};
      line.cells[static_cast<std::size_t>(line.count++)] = {kLowerHalf, fg, bg};
      line.cells[static_cast<std::size_t>(line.count++)] = {' ', fg, bg, true};
    }
  }
  Line& last = lines[16];
  last.row = 21;
  for (int b = 0; b < 8; ++b) {
    for (int i = 0; i < 3; ++i) {
      last.cells[static_cast<std::size_t>(last.count++)] =
          b == 0 ? Cell{' ', 0, 0} : Cell{kUpperHalf, static_cast<uint8_t>(b), 0};
    }
  }
  return lines;
}
constexpr auto kColorGridLines = ColorGridLines();
// Every grid row states its foreground and its first background, and the three blanks of
// row 21 are written as they are.
constexpr Options kColorGridOptions{
    .spaceRunFrom = 4, .foregroundEachLine = true, .backgroundEachLine = true};
static_assert(CrunchedLength(kColorGridLines, kColorGridOptions) == 576);
constexpr auto kColorGrid = crunch::Crunch<576>(kColorGridLines, kColorGridOptions);

// clang-format off

// The lower left of one of the editor's pop-up menus (slot 1 its border, 2 its text, 3 the
// hot letters), and its global options line (4, with the hot letters and ESC in 5). The
// second column of choices is cut by the edge of the preview; rows 14-16 are not drawn.
constexpr PictureRow kWindowRows[] = {
    { 4, "                    │ Select a Scaning Method from",
         "00000000000000000000122222222222222222222222222222"},
    { 5, "                    │                             ",
         "00000000000000000000122222222222222222222222222222"},
    { 6, "                    │       Top              Angle",
         "00000000000000000000122222223222222222222222232222"},
    { 7, "                    │       Bottom           Gate ",
         "00000000000000000000122222223222222222222222232222"},
    { 8, "                    │       Left             Pyram",
         "00000000000000000000122222223222222222222222232222"},
    { 9, "                    │       Right            sQuar",
         "00000000000000000000122222223222222222222222223222"},
    {10, "                    │       Scrambled        Wiggl",
         "00000000000000000000122222223222222222222222232222"},
    {11, "                    │                             ",
         "00000000000000000000122222222222222222222222222222"},
    {12, "                    │            Your Choice?     ",
         "00000000000000000000122222222222222222222222222222"},
    {13, "                    └─────────────────────────────",
         "00000000000000000000111111111111111111111111111111"},
    {17, "Global Options:  Copy  Move  Fill  Text  [ESC]    ",
         "44444444444444444544444544444544444544444455544444"},
};
// Each line states its first foreground again.
constexpr Options kWindowOptions{.foregroundEachLine = true};

// The editor's status line in text mode: coordinates (1), mode word (2), Ins (3), page (4),
// function-key set (5), labels (6) and the characters on the keys (7); "Color " in the
// fixed yellow.
constexpr PictureRow kStatusTextRows[] = {
    {18, "(31,17)  Color Text Ins  Page:7  Set:1  1=┌ 2=┐ 3=",
         "111111100YYYYYY22220333004444440055555006676667666"},
};
constexpr PictureRow kStatusDrawRows[] = {
    {18, "(31,17)  Color Draw Ins  Anim:2  Set:1  1=┌ 2=┐ 3=",
         "111111100YYYYYY22220333004444440055555006676667666"},
};
// The first colour code of the line is written twice.
constexpr Options kStatusOptions{.repeatedColourCodes = 1};

// The editor's rulers (1) and its memory counter (2): the vertical ruler in column 40, the
// horizontal one on row 15 with the arrow (10h) at its left, the diamond (04h) where the two
// cross, and the up arrow (1Eh) below it.
constexpr PictureRow kRulerRows[] = {
    { 4, "           |",
         "000000000001"},
    { 5, "           |",
         "000000000001"},
    { 6, "           |",
         "000000000001"},
    { 7, "           |",
         "000000000001"},
    { 8, "           +",
         "000000000001"},
    { 9, "           |",
         "000000000001"},
    {10, "           |",
         "000000000001"},
    {11, "           |",
         "000000000001"},
    {12, "           |",
         "000000000001"},
    {13, "           2",
         "000000000001"},
    {14, "           |",
         "000000000001"},
    {15, "►---+----1-♦--+----2----+----3----+----4----+----5",
         "11111111111111111111111111111111111111111111111111"},
    {16, "           ▲",
         "000000000001"},
    {17, "                              Used:01786  Free:142",
         "00000000000000000000000000000022222222222222222222"},
};
// Four dashes in a row are one run; the first two colour codes are written twice.
constexpr Options kRulerOptions{.charRunFrom = 4, .repeatedColourCodes = 2};

// A whole pop-up help window: frame (1) with "Esc" in its bottom border, title bar (2),
// body (3) with the editor's name highlighted (4) and one prominent word (5).
constexpr PictureRow kHelpRows[] = {
    { 4, "┌──────────────────────────┐",
         "1111111111111111111111111111"},
    { 5, "│    Sample Help Window    │",
         "1222222222222222222222222221"},
    { 6, "│                          │",
         "1333333333333333333333333331"},
    { 7, "│ This window is an example│",
         "1333333333333333333333333331"},
    { 8, "│ of the pop-up help       │",
         "1333333333333333333333333331"},
    { 9, "│ screens that you will see│",
         "1333333333333333333333333331"},
    {10, "│ while you use Quorvel.   │",
         "1333333333333333444444433331"},
    {11, "│                          │",
         "1333333333333333333333333331"},
    {12, "│ Screens with specific    │",
         "1333333333333333333333333331"},
    {13, "│ help about the current   │",
         "1333333333333333333333333331"},
    {14, "│ function being used are  │",
         "1333333333333333333333333331"},
    {15, "│ available in the entire  │",
         "1333333333333333333555555331"},
    {16, "│ program.                 │",
         "1333333333333333333333333331"},
    {17, "│                          │",
         "1333333333333333333333333331"},
    {18, "└────Esc───────────────────┘",
         "1111111111111111111111111111"},
};
constexpr Options kHelpOptions{};

// The first page of the editor's quick reference: a header box open to the right (frame 1,
// text 3), the page's text (2) and the key names (4). The right column of descriptions is
// cut by the edge after four characters.
constexpr PictureRow kQuickRefRows[] = {
    { 4, "┌─────────────────────────────────────────────────",
         "11111111111111111111111111111111111111111111111111"},
    { 5, "│ QUORVEL v3.0 - Quick Reference Command Guide Pag",
         "13333333333333333333333333333333333333333333333333"},
    { 6, "└─────────────────────────────────────────────────",
         "11111111111111111111111111111111111111111111111111"},
    { 7, "                                                  ",
         "22222222222222222222222222222222222222222222222222"},
    { 8, "The following commands are available:             ",
         "22222222222222222222222222222222222222222222222222"},
    { 9, "                                                  ",
         "22222222222222222222222222222222222222222222222222"},
    {10, "Alt-A  Change Text Color Attributes    Alt-N  Rer ",
         "44444222222222222222222222222222222222244444222222"},
    {11, "Alt-B  Block Action Commands           Alt-O  Cnge",
         "44444222222222222222222222222222222222244444222222"},
    {12, "Alt-C  Clear Current Screen            Alt-P  Pnt/",
         "44444222222222222222222222222222222222244444222222"},
    {13, "Alt-D  Default Clear Screen Color      Alt-Q  Rraw",
         "44444222222222222222222222222222222222244444222222"},
    {14, "Alt-E  Change Current Edit Layer       Alt-R  Rtor",
         "44444222222222222222222222222222222222244444222222"},
    {15, "Alt-F  Function Key Sets Available     Alt-S  Se S",
         "44444222222222222222222222222222222222244444222222"},
    {16, "Alt-G  Global Commands                 Alt-T  T Se",
         "44444222222222222222222222222222222222244444222222"},
    {17, "Alt-H  Help                            Alt-U  U Co",
         "44444222222222222222222222222222222222244444222222"},
    {18, "Alt-I  Insert a Line                   Alt-V  Vw a",
         "44444222222222222222222222222222222222244444222222"},
};
constexpr Options kQuickRefOptions{.foregroundEachLine = true};

// The editor's file selection screen: the instruction line (1), the current directory (2),
// directory names (3), file names and the empty area (4) and the selected file's bar (5).
// (The doubled backslash of row 5 is one cell, "A:\" at column 67.)
constexpr PictureRow kDirectoryRows[] = {
    { 4, "Use ^v<> arrows, PgUp, PgDn keys to select - [ENT]",
         "11111111111111111111111111111111111111111111111111"},
    { 5, "                                      A:\\         ",
         "22222222222222222222222222222222222222222222222222"},
    { 6, "STUFF        MORESTUF     QUORVEL.EXE  QUORVEL.OVR",
         "33333333333333333333333333444444444444444444444444"},
    { 7, "TUNER.EXE    ROCKETS.ANS  LOGO.QV      FAQ.TXT    ",
         "44444444444444444444444444555555555555444444444444"},
    { 8, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    { 9, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {10, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {11, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {12, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {13, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {14, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {15, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {16, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {17, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
    {18, "                                                  ",
         "44444444444444444444444444444444444444444444444444"},
};
constexpr Options kDirectoryOptions{.foregroundEachLine = true};

// clang-format on

constexpr auto kWindowLines = ToLines(kWindowRows);
constexpr auto kStatusTextLines = ToLines(kStatusTextRows);
constexpr auto kStatusDrawLines = ToLines(kStatusDrawRows);
constexpr auto kRulerLines = ToLines(kRulerRows);
constexpr auto kHelpLines = ToLines(kHelpRows);
constexpr auto kQuickRefLines = ToLines(kQuickRefRows);
constexpr auto kDirectoryLines = ToLines(kDirectoryRows);

static_assert(CrunchedLength(kWindowLines, kWindowOptions) == 317);
static_assert(CrunchedLength(kStatusTextLines, kStatusOptions) == 77);
static_assert(CrunchedLength(kRulerLines, kRulerOptions) == 148);
static_assert(CrunchedLength(kStatusDrawLines, kStatusOptions) == 77);
static_assert(CrunchedLength(kHelpLines, kHelpOptions) == 350);
static_assert(CrunchedLength(kQuickRefLines, kQuickRefOptions) == 555);
static_assert(CrunchedLength(kDirectoryLines, kDirectoryOptions) == 190);

constexpr auto kWindow = crunch::Crunch<317>(kWindowLines, kWindowOptions);
constexpr auto kStatusText = crunch::Crunch<77>(kStatusTextLines, kStatusOptions);
constexpr auto kRuler = crunch::Crunch<148>(kRulerLines, kRulerOptions);
constexpr auto kStatusDraw = crunch::Crunch<77>(kStatusDrawLines, kStatusOptions);
constexpr auto kHelp = crunch::Crunch<350>(kHelpLines, kHelpOptions);
constexpr auto kQuickRef = crunch::Crunch<555>(kQuickRefLines, kQuickRefOptions);
constexpr auto kDirectory = crunch::Crunch<190>(kDirectoryLines, kDirectoryOptions);

}  // namespace

const CrunchedImage ColorGridImage{kColorGrid.data(), kColorGrid.size(), 2, 5};
const CrunchedImage WindowSampleImage{kWindow.data(), kWindow.size(), 29, 4};
const CrunchedImage StatusTextSampleImage{kStatusText.data(), kStatusText.size(), 29, 18};
const CrunchedImage RulerSampleImage{kRuler.data(), kRuler.size(), 29, 4};
const CrunchedImage StatusDrawSampleImage{kStatusDraw.data(), kStatusDraw.size(), 29, 18};
const CrunchedImage HelpSampleImage{kHelp.data(), kHelp.size(), 49, 4};
const CrunchedImage QuickRefSampleImage{kQuickRef.data(), kQuickRef.size(), 29, 4};
const CrunchedImage DirectorySampleImage{kDirectory.data(), kDirectory.size(), 29, 4};

}  // namespace cfg
