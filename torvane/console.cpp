// The converter's console: the column count behind the 80-column rule, and line input on
// top of the standard-output console.
#include "torvane/console.h"

#include "platform/stdio_console.h"

namespace torvane {
namespace {

int column = 0;

void Advance(std::size_t count) {
  column = static_cast<int>((static_cast<std::size_t>(column) + count) % kScreenColumns);
}

void Echo(std::string_view bytes) {
  pc::StdoutWrite(bytes);
  Advance(bytes.size());
}

void Unecho(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) pc::StdoutWrite("\b \b");
  column = column >= static_cast<int>(count) ? column - static_cast<int>(count) : 0;
}

}  // namespace

bool Text(std::string_view text) {
  if (pc::BreakRequested()) return false;
  if (column > 0 && static_cast<std::size_t>(column) + text.size() > kScreenColumns) {
    LineBreak();
  }
  pc::StdoutWrite(text);
  Advance(text.size());
  return true;
}

bool Number(long value) {
  return Text(NumberText(value));
}

bool Bell() {
  if (pc::BreakRequested()) return false;
  pc::StdoutBell();
  return true;
}

void LineBreak() {
  pc::StdoutLineBreak();
  column = 0;
}

int CursorColumn() {
  return column;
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
        if (echoEachKey) Echo(std::string_view(&key.character, 1));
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
      case pc::StdKey::kEndOfInput:
        if (line.empty()) return std::nullopt;
        [[fallthrough]];
      case pc::StdKey::kEnter:
        if (!echoEachKey) Echo(line);
        LineBreak();
        return line;
    }
  }
}

}  // namespace torvane
