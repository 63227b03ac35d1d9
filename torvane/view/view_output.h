// A canvas written out as lines of the terminal's text: each row in the terminal's
// character set, with its colours as SGR sequences, up to its last cell that shows, then
// SGR 0 and a line end. Never a cursor move, so the lines can be paged, kept in a file or
// scrolled back.
#pragma once

#include <string>

#include "platform/text/host_charset.h"
#include "platform/text/sgr.h"
#include "torvane/view/ansi_canvas.h"

namespace torvane {

struct ViewStyle {
  pc::term::HostCharset charset = pc::term::HostCharset::kUtf8;
  pc::term::ColourDepth depth = pc::term::ColourDepth::kAnsi16;
  // A terminal that TERM names "dumb" gets no escape sequence at all: no colour, no
  // line-drawing set.
  bool escapes = true;
  // What bit 7 of an attribute is: the picture's SAUCE record says iCE colours or not.
  pc::term::BitSeven bitSeven = pc::term::BitSeven::kBlink;
};

// The style of the terminal the environment describes (the locale's charset, NO_COLOR,
// COLORTERM and TERM, as the full-screen frontend reads them), whatever standard output is.
ViewStyle ViewStyleFromEnvironment();

// How many rows of the canvas are written: up to the last that has a cell that shows (a
// glyph, or a blank on a background that is not black).
int ShownRows(const AnsiCanvas& canvas, const ViewStyle& style);

// Appends one row of the canvas as a line.
void AppendRow(std::string& out, const AnsiCanvas& canvas, int row, const ViewStyle& style);

}  // namespace torvane
