// Frames for the terminal: the 80 x 25 screen memory turned into the bytes that bring the
// terminal from the last frame sent to this one (changed cells only, cursor moves and SGR
// only where needed, runs of blanks as erase sequences, rows moved by a line scrolled on the
// terminal), with blink and the hardware cursor. Pure: screen in, bytes out.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/pc/video.h"
#include "platform/text/glyphs.h"
#include "platform/text/host_charset.h"
#include "platform/text/sgr.h"

namespace pc::term {

struct RenderOptions {
  ColourDepth depth = ColourDepth::kAnsi16;  // kNone: attributes without colour
  // Outside UTF-8 the glyphs the charset lacks are drawn with the terminal's line-drawing
  // set where it has them, else as ASCII look-alikes.
  HostCharset charset = HostCharset::kUtf8;
  bool monochrome = false;  // mode 7: attributes as the monochrome adapter shows them
  // The terminal erases in the current background (bce): runs of blanks may go out as
  // erase sequences. Without it they are written as spaces, but for the plain blank of a
  // terminal without colour, which every terminal erases to.
  bool backgroundErase = true;
  // The terminal can put its own cursor style back (terminfo's Se): the PC's cursor shape
  // is mirrored. Without it no cursor style is ever sent, since none could be undone.
  bool cursorShapes = true;
  // A terminal larger than the screen shows it at its top-left corner, not in its middle.
  bool screenAtTopLeft = false;
};

enum class CursorStyle : uint8_t { kHidden, kUnderline, kBlock };

struct CursorState {
  int column = 0;  // from 0, as the video BIOS counts
  int row = 0;
  CursorStyle style = CursorStyle::kUnderline;
  bool operator==(const CursorState&) const = default;
};

// Where a frame stands on the terminal: how many of its rows are drawn (the first ones of
// the screen handed to Frame), and the terminal cell of its top-left corner. A terminal
// wider than the frame keeps its own background beside it: no erase reaches past the frame
// there, and the terminal's scrolling leaves the uncovered row in that background.
struct Placement {
  int rows = kScreenRows;
  int left = 0, top = 0;
  bool wider = false;
  bool operator==(const Placement&) const = default;
};

// The style the video BIOS cursor shape stands for: a start line with bit 5 set hides it;
// a shape that starts in the upper half of the cell is a block, else an underline.
CursorStyle StyleForShape(uint8_t startLine, uint8_t endLine);


class Renderer {
 public:
  explicit Renderer(RenderOptions options) : options_(options) {}

  // Appends to out what turns the terminal into this frame. blinkHidden is the phase of
  // the blink timer: cells with attribute bit 7 show their background only. The first
  // frame, and the first after Invalidate, clears the terminal and draws every cell.
  // screen: the placement's rows of character/attribute pairs; the cursor on the frame.
  void Frame(const uint8_t* screen, const CursorState& cursor, bool blinkHidden, std::string* out);

  // The terminal's contents are unknown (resize, resume after a stop): draw all again.
  void Invalidate() { valid_ = false; }
  void SetOptions(RenderOptions options) {
    options_ = options;
    valid_ = false;
  }

  // Where the next frames stand; a change draws all again.
  void SetPlacement(const Placement& placement) {
    if (placement != placement_) valid_ = false;
    placement_ = placement;
  }

  // Whether the last frame had visible blinking glyphs, so that the blink timer has work.
  bool HasBlinkingCells() const { return blinking_; }

 private:
  // What a terminal cell shows: a character (blank for cells the blink hides) and a pen;
  // a blank's foreground is a colour no pen has, since it does not show.
  struct Shown {
    uint8_t character = 0;
    Pen pen;
    bool operator==(const Shown&) const = default;
  };
  // The cell as the terminal is to show it.
  Shown Want(const uint8_t* screen, int index, bool blinkHidden) const;
  // Sends the run of blanks that starts at the cell as one erase sequence, when the run is
  // long enough to be worth it; returns the cells it covered, 0 when it sent nothing.
  int EraseRun(const uint8_t* screen, int column, int row, const Shown& want, bool blinkHidden,
               std::string* out);
  // Moves a block of whole rows that is to show what the terminal shows one line lower
  // (or higher), as a list scrolled by a line does, with the terminal's own scrolling,
  // when that saves sending them again.
  void ScrollMovedRows(const uint8_t* screen, bool blinkHidden, std::string* out);
  void MoveTo(int column, int row, std::string* out);
  // The terminal's cursor went to its first cell.
  void HomeCursor();
  // Appends the glyph, switching the terminal into or out of the line-drawing set first.
  void PutGlyph(uint8_t character, std::string* out);
  // The glyph in the set selected now, which it must be drawn in.
  void AppendInSelectedSet(uint8_t character, std::string* out) const;
  // Reaches the cell by sending the unchanged cells before it again when that is shorter
  // than moving the cursor; false when it is not.
  bool RewriteGap(int column, int row, std::string* out);

  RenderOptions options_;
  Placement placement_;
  bool valid_ = false;
  bool blinking_ = false;
  std::array<Shown, kScreenColumns * kScreenRows> shown_{};
  // The terminal's state after the last bytes sent: where its cursor stands (column
  // kScreenColumns after the last cell of a row, -1 unknown), its pen, and its cursor's
  // look (the style last set, kHidden for the terminal's own until one is set).
  int atColumn_ = -1, atRow_ = -1;
  Pen pen_;
  bool penKnown_ = false;
  bool lineSet_ = false;  // the line-drawing set is selected (only ever inside a frame)
  bool cursorVisible_ = false;
  CursorStyle cursorStyle_ = CursorStyle::kHidden;
};

}  // namespace pc::term
