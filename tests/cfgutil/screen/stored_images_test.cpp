// The stored pictures: each decoded at its first cell and compared with the picture as it is
// meant to look (characters and colours of the cells it covers, and every other cell left as
// it was), its stream walked code by code to its stated length, and the glyphs the pictures
// are written with checked against the code page.
#include "cfgutil/screen/stored_images.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cfgutil/screen/crunched_image.h"
#include "cfgutil/screen/image_crunch.h"
#include "cfgutil/screen/screen.h"
#include "platform/text/cp437.h"
#include "support/video_buffer_screen.h"

namespace {

using screen_test::Screen;
using screen_test::TestScreen;

// Code page 437 glyphs, as the expectations write them.
constexpr char kH = '\xC4', kV = '\xB3', kTopLeft = '\xDA', kTopRight = '\xBF';
constexpr char kBottomLeft = '\xC0', kBottomRight = '\xD9';

// What one cell must hold after the decode. A blank that the picture gives only a
// background ("a blank on 2") leaves its foreground open; a blank inside a text in a
// foreground holds that foreground too, since the monochrome adapter's underline (foreground
// 1) shows on blanks.
struct CellWant {
  bool covered = false;
  char character = ' ';
  int foreground = 0, background = 0;
  bool foregroundGiven = false;
};

class Picture {
 public:
  // Cells from column on: text in foreground code fg on background code bg (a colour slot
  // of a mapped image, a colour of a literal one).
  Picture& Text(int column, int row, std::string_view text, int fg, int bg) {
    for (char c : text) At(column++, row) = {true, c, fg, bg, true};
    return *this;
  }
  Picture& Text(int column, int row, std::string_view text, int slot) {
    return Text(column, row, text, slot, slot);
  }
  Picture& Blank(int first, int last, int row, int bg) {
    for (int column = first; column <= last; ++column) At(column, row) = {true, ' ', 0, bg, false};
    return *this;
  }
  // A word whose first letter is the hot letter.
  Picture& Hot(int column, int row, std::string_view word, int hot, int rest) {
    Text(column, row, word.substr(0, 1), hot);
    return Text(column + 1, row, word.substr(1), rest);
  }
  // Cells one after the other from a start column, as a line of a status bar is read.
  Picture& Then(std::string_view text, int fg, int bg) {
    Text(next_, row_, text, fg, bg);
    next_ += static_cast<int>(text.size());
    return *this;
  }
  Picture& Then(std::string_view text, int slot) { return Then(text, slot, slot); }
  // Blanks that show only their background.
  Picture& ThenBlank(int count, int bg) {
    Blank(next_, next_ + count - 1, row_, bg);
    next_ += count;
    return *this;
  }
  Picture& From(int column, int row) {
    next_ = column;
    row_ = row;
    return *this;
  }
  int next() const { return next_; }

  // Compares the decoded screen with the picture; every cell it does not cover must hold
  // what it held before.
  void Check(const Screen& before, const Screen& after) const {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const std::size_t at = static_cast<std::size_t>((row - 1) * 160 + (column - 1) * 2);
        const CellWant& want = cells_[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
        const uint8_t ch = after[at], attr = after[at + 1];
        if (!want.covered) {
          ASSERT_TRUE(ch == before[at] && attr == before[at + 1])
              << "column " << column << ", row " << row << " was touched";
          continue;
        }
        ASSERT_EQ(ch, static_cast<uint8_t>(want.character))
            << "column " << column << ", row " << row;
        ASSERT_EQ(attr >> 4, want.background)  // blink clear as well
            << "column " << column << ", row " << row << " background";
        if (want.character != ' ' || want.foregroundGiven) {
          ASSERT_EQ(attr & 0x0F, want.foreground)
              << "column " << column << ", row " << row << " foreground";
        }
      }
    }
  }

 private:
  CellWant& At(int column, int row) {
    return cells_[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
  }
  std::array<CellWant, 2000> cells_{};
  int next_ = 1, row_ = 1;
};

// Decodes the image at its first cell on a patterned screen and compares. The samples go
// through UncrunchMapped with a table that maps every code to itself, so the attribute of a
// cell shows its slots: foreground code in the low nibble, background slot in the high one.
void ExpectDraws(const cfg::CrunchedImage& image, bool mapped, const Picture& picture) {
  TestScreen screen;
  const Screen before = screen.cells();
  uint8_t table[32];
  for (int i = 0; i < 32; ++i) table[i] = static_cast<uint8_t>(i);
  uint8_t* destination = cfg::CellAddress(cfg::VideoBuffer, image.column, image.row);
  if (mapped) {
    cfg::UncrunchMapped(image.bytes, destination, image.length, table);
  } else {
    cfg::Uncrunch(image.bytes, destination, image.length);
  }
  picture.Check(before, screen.cells());
}

// Steps through the stream code by code: the last code and its argument bytes must end
// exactly at the stated length, so the decode uses every byte and cuts none.
void ExpectWholeStream(const cfg::CrunchedImage& image) {
  std::size_t at = 0;
  while (at < image.length) {
    const uint8_t code = image.bytes[at];
    at += code == cfg::kCodeSpaceRun ? 2 : code == cfg::kCodeCharRun ? 3 : 1;
  }
  EXPECT_EQ(at, image.length) << "the last code is cut";
}

struct Stored {
  const char* name;
  const cfg::CrunchedImage& image;
  uint16_t length;
  int column, row;
};

TEST(StoredImages, HaveTheirLengthsAndFirstCellsAndEndOnACode) {
  const Stored kImages[] = {
      {"ColorGrid", cfg::ColorGridImage, 576, 2, 5},
      {"WindowSample", cfg::WindowSampleImage, 317, 29, 4},
      {"StatusTextSample", cfg::StatusTextSampleImage, 77, 29, 18},
      {"RulerSample", cfg::RulerSampleImage, 148, 29, 4},
      {"StatusDrawSample", cfg::StatusDrawSampleImage, 77, 29, 18},
      {"HelpSample", cfg::HelpSampleImage, 350, 49, 4},
      {"QuickRefSample", cfg::QuickRefSampleImage, 555, 29, 4},
      {"DirectorySample", cfg::DirectorySampleImage, 190, 29, 4},
  };
  for (const Stored& s : kImages) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.image.length, s.length);
    EXPECT_EQ(s.image.column, s.column);
    EXPECT_EQ(s.image.row, s.row);
    ExpectWholeStream(s.image);
  }
}

TEST(StoredImages, ColorGridShowsEveryForegroundOnEveryBackgroundAndTheHalfRowBelow) {
  Picture p;
  for (int k = 0; k < 16; ++k) {
    for (int b = 0; b < 8; ++b) p.Text(2 + 3 * b, 5 + k, " \xDC ", k, b);
  }
  p.Blank(2, 4, 21, 0);
  for (int b = 1; b < 8; ++b) p.Text(2 + 3 * b, 21, "\xDF\xDF\xDF", b, 0);
  ExpectDraws(cfg::ColorGridImage, false, p);  // rows 5-21 only
}

TEST(StoredImages, WindowSampleIsAMenuCornerAndTheOptionsLineAndSkipsRows14To16) {
  Picture p;
  for (int row = 4; row <= 13; ++row) p.Blank(29, 48, row, 0);
  for (int row = 4; row <= 12; ++row) p.Text(49, row, std::string(1, kV), 1).Blank(50, 78, row, 2);
  p.Text(49, 13, std::string(1, kBottomLeft) + std::string(29, kH), 1);
  p.Text(51, 4, "Select a Scaning Method from", 2);
  struct Choice {
    const char *left, *right;
  };
  const Choice kChoices[] = {{"Top", "Angle"},
                             {"Bottom", "Gate"},
                             {"Left", "Pyram"},
                             {"Right", "sQuar"},
                             {"Scrambled", "Wiggl"}};
  for (int i = 0; i < 5; ++i) {
    p.Hot(57, 6 + i, kChoices[i].left, 3, 2).Hot(74, 6 + i, kChoices[i].right, 3, 2);
  }
  p.Text(74, 9, "s", 2).Text(75, 9, "Q", 3);  // the hot letter of "sQuar" is its second
  p.Text(62, 12, "Your Choice?", 2);
  p.Text(29, 17, "Global Options:  Copy  Move  Fill  Text  [ESC]    ", 4);
  p.Text(46, 17, "C", 5).Text(52, 17, "M", 5).Text(58, 17, "F", 5).Text(64, 17, "T", 5);
  p.Text(71, 17, "ESC", 5);
  ExpectDraws(cfg::WindowSampleImage, true, p);
}

// The status line of the editor up to "3=", with the mode word and the page field given.
Picture StatusLine(std::string_view mode, std::string_view page) {
  Picture p;
  p.From(29, 18).Then("(31,17)", 1).ThenBlank(2, 0).Then("Color ", 14, 0).Then(mode, 2);
  p.ThenBlank(1, 0).Then("Ins", 3).ThenBlank(2, 0).Then(page, 4).ThenBlank(2, 0);
  p.Then("Set:1", 5).ThenBlank(2, 0).Then("1=", 6).Then(std::string(1, kTopLeft), 7);
  p.ThenBlank(1, 6).Then("2=", 6).Then(std::string(1, kTopRight), 7).ThenBlank(1, 6);
  p.Then("3=", 6);
  EXPECT_EQ(p.next(), 79);  // the line fills columns 29-78
  return p;
}

TEST(StoredImages, StatusSamplesAreTheStatusLineInTextAndInDrawMode) {
  ExpectDraws(cfg::StatusTextSampleImage, true, StatusLine("Text", "Page:7"));
  ExpectDraws(cfg::StatusDrawSampleImage, true, StatusLine("Draw", "Anim:2"));
}

TEST(StoredImages, RulerSampleHasBothRulersAndTheMemoryCounter) {
  Picture p;
  const char* const kVertical = "||||+||||2|";  // rows 4-14
  for (int row = 4; row <= 14; ++row) {
    p.Blank(29, 39, row, 0).Text(40, row, std::string(1, kVertical[row - 4]), 1);
  }
  p.Text(29, 15, "\x10---+----1-\x04--+----2----+----3----+----4----+----5", 1);
  p.Blank(29, 39, 16, 0).Text(40, 16, "\x1E", 1);
  p.Blank(29, 58, 17, 0).Text(59, 17, "Used:01786  Free:142", 2);
  ExpectDraws(cfg::RulerSampleImage, true, p);  // rows 4-14 end at column 40
}

TEST(StoredImages, HelpSampleIsAWholeHelpWindow) {
  Picture p;
  p.Text(49, 4, kTopLeft + std::string(26, kH) + kTopRight, 1);
  for (int row = 5; row <= 17; ++row) {
    p.Text(49, row, std::string(1, kV), 1).Blank(50, 75, row, row == 5 ? 2 : 3);
    p.Text(76, row, std::string(1, kV), 1);
  }
  p.Text(49, 18, kBottomLeft + std::string(4, kH) + "Esc" + std::string(19, kH) + kBottomRight, 1);
  p.Text(54, 5, "Sample Help Window", 2);
  // The sample sentence: four lines of at most 25 characters from column 51, the last
  // ending with the editor's name highlighted and a full stop.
  const char* const kSentence[] = {"This window is an example", "of the pop-up help",
                                   "screens that you will see", "while you use "};
  for (int i = 0; i < 4; ++i) p.Text(51, 7 + i, kSentence[i], 3);
  p.From(65, 10).Then("Quorvel", 4).Then(".", 3);
  p.Text(51, 12, "Screens with specific", 3).Text(51, 13, "help about the current", 3);
  p.Text(51, 14, "function being used are", 3).Text(51, 15, "available in the ", 3);
  p.Text(68, 15, "entire", 5).Text(51, 16, "program.", 3);
  ExpectDraws(cfg::HelpSampleImage, true, p);
}

TEST(StoredImages, QuickRefSampleIsTheFirstPageCutAtTheRightEdge) {
  Picture p;
  p.Text(29, 4, kTopLeft + std::string(49, kH), 1);
  p.Text(29, 5, std::string(1, kV), 1).Blank(30, 30, 5, 3);
  p.Text(31, 5, "QUORVEL v3.0 - Quick Reference Command Guide Pag", 3);
  p.Text(29, 6, kBottomLeft + std::string(49, kH), 1);
  for (int row = 7; row <= 18; ++row) p.Blank(29, 78, row, 2);
  p.Text(29, 8, "The following commands are available:", 2);  // the rest of row 8 blank
  struct Entry {
    const char *description, *cut;
  };
  const Entry kEntries[] = {{"Change Text Color Attributes", "Rer "},
                            {"Block Action Commands", "Cnge"},
                            {"Clear Current Screen", "Pnt/"},
                            {"Default Clear Screen Color", "Rraw"},
                            {"Change Current Edit Layer", "Rtor"},
                            {"Function Key Sets Available", "Se S"},
                            {"Global Commands", "T Se"},
                            {"Help", "U Co"},
                            {"Insert a Line", "Vw a"}};
  for (int i = 0; i < 9; ++i) {
    const int row = 10 + i;
    p.Text(29, row, std::string("Alt-") + static_cast<char>('A' + i), 4);
    p.Text(36, row, kEntries[i].description, 2);
    p.Text(68, row, std::string("Alt-") + static_cast<char>('N' + i), 4);
    p.Text(75, row, kEntries[i].cut, 2);
  }
  ExpectDraws(cfg::QuickRefSampleImage, true, p);
}

TEST(StoredImages, DirectorySampleIsTheFileSelectionScreen) {
  Picture p;
  p.Text(29, 4, "Use ^v<> arrows, PgUp, PgDn keys to select - [ENT]", 1);
  p.Blank(29, 78, 5, 2).Text(67, 5, "A:\\", 2);
  p.Blank(29, 54, 6, 3).Text(29, 6, "STUFF", 3).Text(42, 6, "MORESTUF", 3);
  p.Blank(55, 78, 6, 4).Text(55, 6, "QUORVEL.EXE", 4).Text(68, 6, "QUORVEL.OVR", 4);
  p.Blank(29, 54, 7, 4).Text(29, 7, "TUNER.EXE", 4).Text(42, 7, "ROCKETS.ANS", 4);
  p.Blank(55, 66, 7, 5).Text(55, 7, "LOGO.QV", 5);
  p.Blank(67, 78, 7, 4).Text(68, 7, "FAQ.TXT", 4);  // columns 75-78 blank
  for (int row = 8; row <= 18; ++row) p.Blank(29, 78, row, 4);
  ExpectDraws(cfg::DirectorySampleImage, true, p);
}

// The box and symbol characters the pictures are written with become the codes the
// editor's screens show.
TEST(PictureGlyphs, AgreeWithTheCodePage) {
  struct Glyph {
    char32_t unicode;
    uint8_t code;
  };
  constexpr Glyph kGlyphs[] = {
      {U'─', 0xC4}, {U'│', 0xB3}, {U'┌', 0xDA}, {U'┐', 0xBF}, {U'└', 0xC0}, {U'┘', 0xD9},
      {U'►', 0x10}, {U'♦', 0x04}, {U'▲', 0x1E}, {U'▄', 0xDC}, {U'▀', 0xDF},
  };
  for (const Glyph& g : kGlyphs)
    EXPECT_EQ(cfg::crunch::GlyphCode(g.unicode), g.code) << std::hex << int(g.unicode);
}

}  // namespace
