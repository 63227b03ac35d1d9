// The converter's console: the column count behind the 80-column rule, and line input on
// top of the standard-output console.
#include "torvane/console.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/files/byte_stream.h"
#include "platform/line_console/stdio_console.h"

namespace torvane {
namespace {

// Characters written since the last line break, and whether the last thing done to the
// line was a write: a terminal then holds the cursor in the last column of a full row
// until the next character comes, rather than at the start of the row below.
std::size_t lineOffset = 0;
bool afterWrite = false;
// The text written since the last line break, for a redraw.
std::string shownLine;
bool stoppedByBreak = false;

// Whether the break request holds the next output back (and so ends the program).
bool Stopping() {
  if (pc::BreakRequested()) stoppedByBreak = true;
  return stoppedByBreak;
}

int Column() {
  return static_cast<int>(lineOffset % kScreenColumns);
}

void Put(std::string_view bytes) {
  pc::StdoutWrite(bytes);
  shownLine += bytes;
  lineOffset += bytes.size();
  if (!bytes.empty()) afterWrite = true;
}

// Writes the current line again from the start of the cursor's row, which is cleared first.
void Redraw() {
  std::string line = std::move(shownLine);
  pc::StdoutWrite("\r\x1b[K");
  shownLine.clear();
  lineOffset = 0;
  afterWrite = false;
  Put(line);
}

// From the cursor at line offset from (held in the last column of its row, or not) to
// the cell at line offset to, on a terminal of the given width; to is not after from.
std::string MoveBack(std::size_t from, bool held, std::size_t to, std::size_t width) {
  std::size_t fromRow = held ? from / width - 1 : from / width;
  std::string moves;
  if (fromRow > to / width) moves += "\x1b[" + std::to_string(fromRow - to / width) + "A";
  moves += '\r';
  if (to % width > 0) moves += "\x1b[" + std::to_string(to % width) + "C";
  return moves;
}

// Takes the last count echoed characters back off the screen. A backspace does not climb
// to the row above on most terminals, and from a held cursor it lands one cell short, so
// a span that leaves the cursor's row is blanked by moving the cursor there and back.
void Unecho(std::size_t count) {
  count = std::min(count, lineOffset);
  if (count == 0) return;
  std::size_t to = lineOffset - count;
  std::size_t width = static_cast<std::size_t>(pc::StdoutColumns());
  bool held = width > 0 && afterWrite && lineOffset % width == 0;
  if (width == 0 || (!held && lineOffset / width == to / width)) {
    for (std::size_t i = 0; i < count; ++i) pc::StdoutWrite("\b \b");
  } else {
    // The blanks end where the characters ended, so the cursor is held again when that
    // was the last column.
    pc::StdoutWrite(MoveBack(lineOffset, held, to, width) + std::string(count, ' ') +
                    MoveBack(lineOffset, lineOffset % width == 0, to, width));
  }
  lineOffset = to;
  shownLine.resize(std::min(shownLine.size(), to));
  afterWrite = false;
}

}  // namespace

bool Text(std::string_view text) {
  if (Stopping()) return false;
  int column = Column();
  if (column > 0 && static_cast<std::size_t>(column) + text.size() > kScreenColumns) {
    LineBreak();
  }
  Put(text);
  return true;
}

bool Number(long value) {
  return Text(NumberText(value));
}

bool Bell() {
  if (Stopping()) return false;
  pc::StdoutBell();
  return true;
}

void LineBreak() {
  pc::StdoutLineBreak();
  shownLine.clear();
  lineOffset = 0;
  afterWrite = false;
}

bool ErrorLine(std::string_view text) {
  if (Stopping()) return false;
  pc::StderrWrite("torvane: " + std::string(text) + "\n");
  return true;
}

bool StoppedByBreak() {
  return stoppedByBreak;
}

int CursorColumn() {
  return Column();
}

std::string NumberText(long value) {
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  std::string digits = std::to_string(magnitude);
  return (value < 0 ? "-" : " ") + digits + " ";
}

std::optional<std::string> ReadLine() {
  pc::RawInputScope raw;
  bool echoEachKey = pc::StdinIsTerminal();
  std::string line;
  for (;;) {
    pc::StdKey key = pc::ReadStdKey();
    switch (key.kind) {
      case pc::StdKey::kCharacter: {
        unsigned char code = static_cast<unsigned char>(key.character);
        if (code < 0x20 || code > 0x7E || line.size() >= kMaxLineLength) break;
        line += key.character;
        if (echoEachKey) Put(std::string_view(&key.character, 1));
        break;
      }
      case pc::StdKey::kBackspace:
      case pc::StdKey::kLeft:
        if (line.empty()) break;
        line.pop_back();
        if (echoEachKey) Unecho(1);
        break;
      case pc::StdKey::kEscape:
        if (echoEachKey) Unecho(line.size());
        line.clear();
        break;
      case pc::StdKey::kIgnored:
        break;
      case pc::StdKey::kResumed:
        // The shell wrote its lines meanwhile and left the cursor at the start of one: the
        // prompt and the line typed so far are shown again there, and the typing goes on.
        if (echoEachKey) Redraw();
        break;
      case pc::StdKey::kEndOfInput:
        if (line.empty()) return std::nullopt;
        [[fallthrough]];
      case pc::StdKey::kEnter:
        if (!echoEachKey) Put(line);
        LineBreak();
        return line;
    }
  }
}

}  // namespace torvane
