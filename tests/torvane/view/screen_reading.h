// The view tests' own two readings, written apart from the viewer: a capture read as DOS's
// ANSI driver shows it (the screen the viewer must show), and the viewer's output lines read
// back into cells, so that the two can be compared cell by cell.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/text/utf8.h"
#include "support/torvane_process.h"

namespace view_test {

// A cell as the terminal shows it: the glyph, PC colours 0-15 and blink.
struct Shown {
  char32_t glyph = U' ';
  int fg = 7;
  int bg = 0;
  bool blink = false;
  bool operator==(const Shown&) const = default;
};
using Screen = std::vector<std::vector<Shown>>;

// ANSI numbers red 1 and blue 4; the PC's blue 1 and red 4.
constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The capture's text (up to its first 1Ah) as the driver draws it on a screen `width`
// wide that grows downward, then each cell as the terminal is to show it: bit 7 as blink
// or, with iCE, as bright background; a blank glyph for 00h, 20h, FFh and an invisible
// foreground; rows without their blanks on black at the end, and no empty rows at the end.
inline Screen DriverScreen(std::string_view capture, int width, bool ice) {
  const std::string_view chars = capture.substr(0, capture.find('\x1a'));
  std::map<std::pair<int, int>, std::pair<uint8_t, uint8_t>> cells;  // (row, column)
  int row = 0, column = 0, savedRow = 0, savedColumn = 0, rows = 0;
  uint8_t attribute = 0x07;
  bool wrap = true;
  auto put = [&](uint8_t character) {
    cells[{row, column}] = {character, attribute};
    rows = std::max(rows, row + 1);
    if (++column < width) return;
    if (wrap) {
      column = 0;
      ++row;
    } else {
      column = width - 1;
    }
  };
  // A byte as the console writes it: CR, LF, bell, backspace and tab act (DOS itself
  // turns a tab into blanks); every other byte is a glyph.
  auto text = [&](uint8_t c) {
    switch (c) {
      case '\r':
        column = 0;
        break;
      case '\n':
        ++row;
        break;
      case 0x07:
        break;
      case 0x08:
        column = std::max(column - 1, 0);
        break;
      case '\t':
        for (int blanks = 8 - column % 8; blanks > 0; --blanks) put(' ');
        break;
      default:
        put(c);
    }
  };
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const auto c = static_cast<uint8_t>(chars[i]);
    if (c == 0x1B) {
      if (i + 1 >= chars.size() || chars[i + 1] != '[') continue;  // ESC alone is dropped
      std::vector<int> p(1, 0);
      std::size_t j = i + 2;
      for (; j < chars.size(); ++j) {
        const char b = chars[j];
        if (b >= '0' && b <= '9') {
          p.back() = std::min(p.back() * 10 + (b - '0'), 65535);
        } else if (b == ';') {
          p.push_back(0);
        } else if (b == '"') {  // a key assignment's string
          const std::size_t quote = chars.find('"', j + 1);
          j = quote == std::string_view::npos ? chars.size() - 1 : quote;
        } else if (b != '?' && b != '=') {
          break;
        }
      }
      if (j >= chars.size()) break;  // the text ends inside the sequence
      const char final = chars[j];
      i = j;
      const int n = std::max(p[0], 1);
      const int second = p.size() > 1 ? std::max(p[1], 1) : 1;
      switch (final) {
        case 'A':
          row = std::max(row - n, 0);
          break;
        case 'B':
          row += n;
          break;
        case 'C':
          column = std::min(column + n, width - 1);
          break;
        case 'D':
          column = std::max(column - n, 0);
          break;
        case 'H':
        case 'f':
          row = n - 1;
          column = std::min(second, width) - 1;
          break;
        case 'J':
          rows = std::max(rows, 25);
          for (int r = 0; r < rows; ++r)
            for (int k = 0; k < width; ++k) cells[{r, k}] = {' ', attribute};
          row = column = 0;
          break;
        case 'K':
          for (int k = column; k < width; ++k) cells[{row, k}] = {' ', attribute};
          rows = std::max(rows, row + 1);
          break;
        case 's':
          savedRow = row, savedColumn = column;
          break;
        case 'u':
          row = savedRow, column = savedColumn;
          break;
        case 'h':
          if (p[0] == 7) wrap = true;
          break;
        case 'l':
          if (p[0] == 7) wrap = false;
          break;
        case 'm':
          for (int v : p) {
            if (v == 0) attribute = 0x07;
            if (v == 1) attribute |= 0x08;
            if (v == 4) attribute = (attribute & ~0x07) | 0x01;
            if (v == 5) attribute |= 0x80;
            if (v == 7) attribute = (attribute & 0x88) | 0x70;
            if (v == 8) attribute &= 0x88;
            if (v >= 30 && v <= 37) attribute = (attribute & ~0x07) | kPcColour[v - 30];
            if (v >= 40 && v <= 47) attribute = (attribute & ~0x70) | (kPcColour[v - 40] << 4);
          }
          break;
        case 'n':
        case 'p':
        case 'q':
        case 'R':
          break;
        case 0x1B:
          put(0x1B);  // the driver writes what it does not know, an escape as its glyph
          break;
        default:
          text(static_cast<uint8_t>(final));
      }
      continue;
    }
    text(c);
  }
  Screen screen(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < width; ++k) {
      const auto found = cells.find({r, k});
      const auto [character, a] =
          found == cells.end() ? std::pair<uint8_t, uint8_t>{' ', 0x07} : found->second;
      Shown cell{pc::kCp437Unicode[character], a & 0x0F, ice ? a >> 4 : (a >> 4) & 7,
                 !ice && (a & 0x80) != 0};
      if (cell.fg == cell.bg || character == 0xFF) cell.glyph = U' ';
      screen[r].push_back(cell);
    }
    while (!screen[r].empty() && screen[r].back().glyph == U' ' && screen[r].back().bg == 0)
      screen[r].pop_back();
  }
  while (!screen.empty() && screen.back().empty()) screen.pop_back();
  return screen;
}

// The viewer's output read back: one row a line, SGR 0, 5, 25, 30-37, 90-97, 40-47 and
// 100-107 as colours, UTF-8 glyphs. Anything else (another sequence, a control byte, bytes
// that are no UTF-8) is a fault, reported in *fault.
inline Screen OutputScreen(std::string_view out, std::string* fault) {
  Screen screen;
  std::size_t lineStart = 0;
  while (lineStart < out.size()) {
    const std::size_t end = out.find('\n', lineStart);
    if (end == std::string_view::npos) {
      *fault = "the output does not end with a line end";
      break;
    }
    const std::string_view line = out.substr(lineStart, end - lineStart);
    lineStart = end + 1;
    std::vector<Shown> row;
    Shown pen;
    for (std::size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b') {
        const std::size_t m = line.find('m', i);
        if (line.substr(i, 2) != "\x1b[" || m == std::string_view::npos) {
          *fault = "a sequence that is no SGR: " + std::string(line.substr(i, 8));
          return screen;
        }
        std::string params(line.substr(i + 2, m - i - 2));
        params += ';';
        for (std::size_t at = 0, semi; (semi = params.find(';', at)) != std::string::npos;
             at = semi + 1) {
          const int v = std::atoi(params.substr(at, semi - at).c_str());
          if (v == 0)
            pen = Shown{};
          else if (v == 5)
            pen.blink = true;
          else if (v == 25)
            pen.blink = false;
          else if (v >= 30 && v <= 37)
            pen.fg = kPcColour[v - 30];
          else if (v >= 90 && v <= 97)
            pen.fg = kPcColour[v - 90] | 8;
          else if (v >= 40 && v <= 47)
            pen.bg = kPcColour[v - 40];
          else if (v >= 100 && v <= 107)
            pen.bg = kPcColour[v - 100] | 8;
          else
            *fault = "SGR " + std::to_string(v);
        }
        i = m + 1;
        continue;
      }
      char32_t glyph = 0;
      if (static_cast<uint8_t>(line[i]) < 0x20 || !pc::NextUtf8(line, i, &glyph)) {
        *fault = "a byte that is no glyph: " + std::to_string(static_cast<uint8_t>(line[i]));
        return screen;
      }
      Shown cell = pen;
      cell.glyph = glyph;
      row.push_back(cell);
    }
    if (!line.empty() && !line.ends_with("\x1b[0m")) *fault = "a line that does not end in SGR 0";
    screen.push_back(row);
  }
  return screen;
}

// The glyphs of a row as UTF-8.
inline std::string RowText(const std::vector<Shown>& row) {
  std::string text;
  for (const Shown& cell : row) pc::AppendUtf8(text, cell.glyph);
  return text;
}

// The environment of a UTF-8 terminal with the 16 colours, whatever the test runs in.
inline std::vector<std::pair<const char*, const char*>> Utf8Terminal() {
  return {{"LC_ALL", nullptr},   {"LC_CTYPE", nullptr},  {"LANG", "C.UTF-8"},
          {"NO_COLOR", nullptr}, {"COLORTERM", nullptr}, {"TERM", "xterm"}};
}

// Runs torvane --view on the arguments in dir, standard error apart.
struct Viewed {
  int status;
  std::string out;
  std::string errors;
};
inline Viewed View(const torvane_test::ScratchDir& dir, std::vector<std::string> names,
                   std::vector<std::pair<const char*, const char*>> extra = {},
                   const std::string& input = "") {
  torvane_test::ChildOptions options = torvane_test::ErrorsApart();
  options.environment = Utf8Terminal();
  options.environment.insert(options.environment.end(), extra.begin(), extra.end());
  names.insert(names.begin(), "--view");
  torvane_test::TorvaneProcess child(dir.path(), names, options);
  child.Send(input);
  const int status = child.Finish();
  return {status, child.output(), child.errors()};
}

}  // namespace view_test
