// Crunching at compile time: turns a picture kept as readable rows of text with a colour key
// per cell into the byte stream the crunched-image decoders expand, so the stored pictures
// can be read and changed as pictures while the program holds only their streams.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "cfgutil/screen/crunched_image.h"
#include "platform/text/cp437.h"
#include "platform/text/utf8.h"

namespace cfg::crunch {

// Not constexpr on purpose: reaching it during constant evaluation stops the compile, with
// the message in the diagnostic.
inline void PictureError(const char* /*message*/) {}

// One cell to draw. A blank (a space) shows only its background in colour, so the crunching
// is free to leave the foreground as it is in front of it, unless the blank holds its
// foreground: on the monochrome adapter foreground 1 is an underline, which shows on a
// blank too.
struct Cell {
  uint8_t character;             // code page 437
  uint8_t foreground;            // colour code 0-15
  uint8_t background;            // colour code 0-7 (written as 16 + background)
  bool holdsForeground = false;  // a blank written in its own foreground
};
// A blank whose foreground is free.
constexpr bool IsBlank(const Cell& cell) {
  return cell.character == ' ' && !cell.holdsForeground;
}

// One line of a picture: the screen row it lies on and its cells from the first column on.
struct Line {
  int row = 0;
  std::array<Cell, 80> cells{};
  int count = 0;
};

// How the cells become codes. Every choice draws the same cells; they differ in length only.
struct Options {
  int spaceRunFrom = 3;  // blanks of one background this many or more in a row: one 25, n
  int charRunFrom = 5;   // copies of a character this many or more in a row: one 26, n, c
  // Each line states its first foreground, or its first background, again even when the
  // line before left that colour in force.
  bool foregroundEachLine = false;
  bool backgroundEachLine = false;
  int repeatedColourCodes = 0;  // the stream's first colour codes written twice
};

// Collects the stream, or with no buffer only counts it.
struct Sink {
  uint8_t* out = nullptr;
  std::size_t capacity = 0;
  std::size_t length = 0;
  constexpr void Put(uint8_t byte) {
    if (out != nullptr) {
      if (length >= capacity) PictureError("the stream is longer than its stated length");
      out[length] = byte;
    }
    ++length;
  }
};

constexpr uint8_t kFirstPrintable = 0x20;

// Where the crunching stands: the colours a decode would have in force at this point of the
// stream (-1: to be stated whatever they are).
struct CrunchState {
  Sink& sink;
  const Options& options;
  int foreground = 0;  // a decode starts at attribute 00h
  int background = 0;
  int repeated = 0;  // colour codes written twice so far
};

constexpr void PutColour(CrunchState& state, int& current, int wanted, uint8_t code) {
  if (current == wanted) return;
  current = wanted;
  state.sink.Put(code);
  if (state.repeated < state.options.repeatedColourCodes) {
    ++state.repeated;
    state.sink.Put(code);
  }
}

// count cells as runs of at most 256 (one run draws 1-256 cells); a space run has no
// character byte.
constexpr void PutRuns(Sink& sink, uint8_t code, int count, const uint8_t* character) {
  for (; count > 0; count -= 256) {
    const int n = count > 256 ? 256 : count;
    sink.Put(code);
    sink.Put(static_cast<uint8_t>(n - 1));
    if (character != nullptr) sink.Put(*character);
  }
}

constexpr void CrunchLine(CrunchState& state, const Line& line) {
  const Options& options = state.options;
  int i = 0;
  while (i < line.count) {
    const Cell& cell = line.cells[i];
    const bool blank = IsBlank(cell);
    int n = 1;  // the cells from i on that draw the same
    while (i + n < line.count) {
      const Cell& next = line.cells[i + n];
      const bool same = blank ? IsBlank(next) && next.background == cell.background
                              : next.character == cell.character &&
                                    next.foreground == cell.foreground &&
                                    next.background == cell.background;
      if (!same) break;
      ++n;
    }
    PutColour(state, state.background, cell.background,
              static_cast<uint8_t>(kCodeBackground + cell.background));
    if (blank) {
      if (n >= options.spaceRunFrom) {
        PutRuns(state.sink, kCodeSpaceRun, n, nullptr);
      } else {
        for (int k = 0; k < n; ++k) state.sink.Put(' ');
      }
    } else {
      PutColour(state, state.foreground, cell.foreground, cell.foreground);
      if (n >= options.charRunFrom) {
        PutRuns(state.sink, kCodeCharRun, n, &cell.character);
      } else if (cell.character < kFirstPrintable) {
        // Codes below 28 would be read as codes, and the whole control range 00h-1Fh is
        // drawn the same way: each as a run of one.
        for (int k = 0; k < n; ++k) PutRuns(state.sink, kCodeCharRun, 1, &cell.character);
      } else {
        for (int k = 0; k < n; ++k) state.sink.Put(cell.character);
      }
    }
    i += n;
  }
}

constexpr void CrunchLines(Sink& sink, std::span<const Line> lines, const Options& options) {
  CrunchState state{sink, options};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      if (lines[i].row <= lines[i - 1].row) PictureError("lines must go down the screen");
      // One new line per row: the rows passed over stay as the screen holds them.
      for (int r = lines[i - 1].row; r < lines[i].row; ++r) sink.Put(kCodeNewLine);
    }
    if (options.foregroundEachLine) state.foreground = -1;
    if (options.backgroundEachLine) state.background = -1;
    CrunchLine(state, lines[i]);
  }
}

constexpr std::size_t CrunchedLength(std::span<const Line> lines, const Options& options) {
  Sink sink;
  CrunchLines(sink, lines, options);
  return sink.length;
}

// The stream of the lines, which must come to exactly Length bytes.
template <std::size_t Length>
constexpr std::array<uint8_t, Length> Crunch(std::span<const Line> lines, const Options& options) {
  std::array<uint8_t, Length> stream{};
  Sink sink{stream.data(), Length};
  CrunchLines(sink, lines, options);
  if (sink.length != Length) PictureError("the stream is shorter than its stated length");
  return stream;
}

// --- Pictures written as text ---------------------------------------------------------

// A row as it is kept in the source: the text in UTF-8, and one colour key per cell.
struct PictureRow {
  int row;
  std::string_view text;
  std::string_view colours;
};

// The colour keys of the sample pictures: digit k is foreground code k on background code
// 16 + k (colour slot k of a mapped image), Y the fixed yellow (foreground code 14) on
// slot 0.
struct ColourKey {
  char key;
  uint8_t foreground, background;
};
constexpr ColourKey kSampleKeys[] = {{'0', 0, 0}, {'1', 1, 1}, {'2', 2, 2},
                                     {'3', 3, 3}, {'4', 4, 4}, {'5', 5, 5},
                                     {'6', 6, 6}, {'7', 7, 7}, {'Y', 14, 0}};

// The code page 437 code of a character of the picture's text.
constexpr uint8_t GlyphCode(char32_t unicode) {
  uint8_t code = 0;
  if (!pc::UnicodeToCp437(unicode, &code))
    PictureError("a character code page 437 has no glyph for");
  return code;
}

// The next character of UTF-8 text at i, moving i past it.
constexpr char32_t NextCharacter(std::string_view text, std::size_t& i) {
  char32_t character = 0;
  if (!pc::NextUtf8(text, i, &character)) PictureError("a byte that is no UTF-8 character");
  return character;
}

constexpr Line ToLine(const PictureRow& picture) {
  Line line;
  line.row = picture.row;
  std::size_t i = 0;
  while (i < picture.text.size()) {
    if (line.count >= 80) PictureError("a row wider than the screen");
    const uint8_t character = GlyphCode(NextCharacter(picture.text, i));
    if (static_cast<std::size_t>(line.count) >= picture.colours.size()) {
      PictureError("a row with fewer colour keys than cells");
    }
    const char key = picture.colours[static_cast<std::size_t>(line.count)];
    const ColourKey* found = nullptr;
    for (const ColourKey& k : kSampleKeys) {
      if (k.key == key) found = &k;
    }
    if (found == nullptr) PictureError("an unknown colour key");
    line.cells[static_cast<std::size_t>(line.count++)] = {character, found->foreground,
                                                          found->background};
  }
  if (static_cast<std::size_t>(line.count) != picture.colours.size()) {
    PictureError("a row with more colour keys than cells");
  }
  return line;
}

template <std::size_t N>
constexpr std::array<Line, N> ToLines(const PictureRow (&rows)[N]) {
  std::array<Line, N> lines{};
  for (std::size_t i = 0; i < N; ++i) lines[i] = ToLine(rows[i]);
  return lines;
}

}  // namespace cfg::crunch
