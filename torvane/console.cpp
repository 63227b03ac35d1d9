// The converter's console: the column count behind the 80-column rule, and line input on
// top of the standard-output console.
#include "torvane/console.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/files/byte_stream.h"
#include "platform/line_console/stdio_console.h"
#include "platform/line_edit/line_edit.h"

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
  // From a terminal each key shows as it is typed; from a pipe or a file nothing shows
  // until the line is finished.
  struct StdoutEcho final : pc::LineEcho {
    bool eachKey = pc::StdinIsTerminal();
    void Echo(char character) override {
      if (eachKey) Put(std::string_view(&character, 1));
    }
    void Unecho(std::size_t count) override {
      if (eachKey) torvane::Unecho(count);
    }
  } echo;
  // The prompt takes printable ASCII only, and Left takes a character back as Backspace.
  constexpr pc::LineRules kRules{
      .lowest = 0x20, .highest = 0x7E, .maxLength = kMaxLineLength, .leftErases = true};
  std::string line;
  for (;;) {
    const pc::StdKey key = pc::ReadStdKey();
    pc::LineKey edit;
    switch (key.kind) {
      case pc::StdKey::kCharacter:
        edit = {pc::LineKey::kCharacter, key.character};
        break;
      case pc::StdKey::kBackspace:
        edit.kind = pc::LineKey::kBackspace;
        break;
      case pc::StdKey::kLeft:
        edit.kind = pc::LineKey::kLeft;
        break;
      case pc::StdKey::kEscape:
        edit.kind = pc::LineKey::kEscape;
        break;
      case pc::StdKey::kIgnored:
        break;
      case pc::StdKey::kResumed:
        // The shell wrote its lines meanwhile and left the cursor at the start of one: the
        // prompt and the line typed so far are shown again there, and the typing goes on.
        if (echo.eachKey) Redraw();
        break;
      case pc::StdKey::kEndOfInput:
        if (line.empty()) return std::nullopt;
        edit.kind = pc::LineKey::kEnter;  // a line cut off by the end of the input ends
        break;
      case pc::StdKey::kEnter:
        edit.kind = pc::LineKey::kEnter;
        break;
    }
    if (pc::EditLine(line, edit, kRules, echo)) break;
  }
  if (!echo.eachKey) Put(line);
  LineBreak();
  return line;
}

}  // namespace torvane
