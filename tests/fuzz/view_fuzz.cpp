// libFuzzer target for torvane --view's canvas and lines on arbitrary bytes: the first
// byte chooses the width, the iCE flag, the terminal (charset, colour depth, escapes) and
// where the rest is cut in two. The canvas fed in two pieces is the canvas fed whole, the
// cursor never leaves it sideways, its cells stay within kMaxCanvasCells, and the lines
// hold nothing but glyphs, SGR sequences and the line-drawing switches, one line a row,
// each ended by SGR 0 (with escapes) and a line end, none longer than the row allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/utf8.h"
#include "torvane/view/ansi_canvas.h"
#include "torvane/view/view_output.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

constexpr int kWidths[] = {1, 7, 80, 160};
constexpr pc::term::HostCharset kCharsets[] = {
    pc::term::HostCharset::kUtf8, pc::term::HostCharset::kLatin1, pc::term::HostCharset::kAscii};
constexpr pc::term::ColourDepth kDepths[] = {pc::term::ColourDepth::kAnsi16,
                                             pc::term::ColourDepth::kTrueColour,
                                             pc::term::ColourDepth::kNone};

bool SameCanvas(const torvane::AnsiCanvas& a, const torvane::AnsiCanvas& b) {
  return a.rows == b.rows && a.height == b.height && a.erasedRows == b.erasedRows &&
         a.erased == b.erased && a.row == b.row && a.column == b.column &&
         a.attribute == b.attribute && a.wrap == b.wrap && a.cut == b.cut;
}

// A line's bytes: glyphs, "ESC [ digits and ; m", ESC ( 0 and ESC ( B; in UTF-8 whole
// characters, elsewhere single bytes. Returns how many glyphs it holds.
std::size_t GlyphsOf(std::string_view line, const torvane::ViewStyle& style) {
  std::size_t glyphs = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b') {
      Check(style.escapes);
      if (line.substr(i, 3) == "\x1b(0" || line.substr(i, 3) == "\x1b(B") {
        i += 3;
        continue;
      }
      Check(line.substr(i, 2) == "\x1b[");
      std::size_t j = i + 2;
      while (j < line.size() && ((line[j] >= '0' && line[j] <= '9') || line[j] == ';')) ++j;
      Check(j < line.size() && line[j] == 'm');
      i = j + 1;
      continue;
    }
    Check(static_cast<uint8_t>(line[i]) >= 0x20 && line[i] != 0x7F);
    if (style.charset == pc::term::HostCharset::kUtf8) {
      char32_t glyph = 0;
      Check(pc::NextUtf8(line, i, &glyph));
    } else {
      Check(style.charset == pc::term::HostCharset::kLatin1 ||
            static_cast<uint8_t>(line[i]) < 0x80);
      ++i;
    }
    ++glyphs;
  }
  return glyphs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int width = kWidths[choice & 3];
  torvane::ViewStyle style;
  style.bitSeven =
      (choice & 4) ? pc::term::BitSeven::kBrightBackground : pc::term::BitSeven::kBlink;
  style.charset = kCharsets[((choice >> 3) & 3) % 3];
  style.depth = kDepths[((choice >> 5) & 3) % 3];
  style.escapes = (choice & 0x80) == 0;

  torvane::AnsiCanvas whole(width);
  torvane::FeedAnsi(whole, text);
  const std::size_t cut = text.empty() ? 0 : (choice * 7919u) % (text.size() + 1);
  torvane::AnsiCanvas pieces(width);
  torvane::FeedAnsi(pieces, text.substr(0, cut));
  torvane::FeedAnsi(pieces, text.substr(cut));
  Check(SameCanvas(whole, pieces));
  Check(whole.column >= 0 && whole.column < width && whole.row >= 0);
  Check(whole.cellsMade <= torvane::kMaxCanvasCells);
  for (const auto& [row, cells] : whole.rows) {
    Check(row >= 0 && row < whole.height && cells.size() == static_cast<std::size_t>(width));
  }

  const int shown = torvane::ShownRows(whole, style);
  Check(shown <= whole.height);
  for (int row = 0; row < shown; ++row) {
    std::string line;
    torvane::AppendRow(line, whole, row, style);
    Check(!line.empty() && line.back() == '\n');
    line.pop_back();
    Check(line.find('\n') == std::string::npos);
    Check(line.empty() || !style.escapes || line.ends_with("\x1b[0m"));
    Check(GlyphsOf(line, style) <= static_cast<std::size_t>(width));
  }
  return 0;
}
