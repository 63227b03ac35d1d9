// The console unit: the text window, writing in TextAttr with wrap and scroll, clearing,
// line insert and delete, key reading with the two-step extended keys, line input, and the
// Ctrl-Break test. Its cursor is the hardware cursor, so the video BIOS and the console agree.
#include "platform/pc/console.h"

#include <algorithm>
#include <string>

#include "platform/files/dos_file.h"
#include "platform/line_edit/line_edit.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/pc/program.h"
#include "platform/pc/timer.h"
#include "platform/pc/video.h"
#include "platform/text/host_text.h"

namespace pc {

// Their power-on values stand in ResetConsole, which runs once as the program loads.
uint8_t TextAttr;
bool DirectVideo;
bool CheckSnow;
bool ctrlCIsBreak;
namespace {

// The BIOS beep that BEL sounds: a short tone near 800 Hz.
constexpr int kBellHz = 800;
constexpr int kBellMs = 100;
constexpr int kExitCodeBreak = 255;
constexpr uint8_t kCtrlCCharacter = 0x03;

// The console's own state as a program starts with it.
struct ConsoleState {
  TextWindow window{1, 1, kScreenColumns, kScreenRows};
  BreakHandler breakHandler = nullptr;
  int pendingScan = -1;  // the extended code that the next ReadKey returns
  bool endedByBreak = false;  // the default break handler ended the program
  bool readingLine = false;
};
ConsoleState console;

void DefaultBreakHandler() {
  Write("^C");
  WriteLn();
  console.endedByBreak = true;
  Halt(kExitCodeBreak);
}

// Runs the break handler once per Ctrl-Break, and once per Ctrl-C keystroke, which is taken
// out of the key buffer as DOS consumes it when it sees the break.
void TestBreak() {
  if (ctrlCIsBreak && RemoveKeystroke(kCtrlCCharacter)) breakPending = true;
  if (!breakPending) return;
  breakPending = kNoBreak;
  (console.breakHandler != nullptr ? console.breakHandler : DefaultBreakHandler)();
}

uint8_t* Cell(int column, int row) {  // 1-based screen coordinates
  return DisplayedScreen() + (row - 1) * kRowBytes + (column - 1) * 2;
}

void BlankCells(int row, int fromColumn, int toColumn) {
  for (int column = fromColumn; column <= toColumn; ++column) {
    uint8_t* cell = Cell(column, row);
    cell[0] = ' ';
    cell[1] = TextAttr;
  }
}

void CopyRow(int fromRow, int toRow) {
  int width = (console.window.right - console.window.left + 1) * 2;
  std::copy_n(Cell(console.window.left, fromRow), width, Cell(console.window.left, toRow));
}

// Moves the window's rows from `row` down by one (insert) or up by one (delete).
void ShiftRowsDown(int row) {
  for (int r = console.window.bottom; r > row; --r) CopyRow(r - 1, r);
  BlankCells(row, console.window.left, console.window.right);
}
void ShiftRowsUp(int row) {
  for (int r = row; r < console.window.bottom; ++r) CopyRow(r + 1, r);
  BlankCells(console.window.bottom, console.window.left, console.window.right);
}

int Column() {
  return CursorColumn() + 1;
}  // screen coordinates from 1
int Row() {
  return CursorRow() + 1;
}
void MoveTo(int column, int row) {
  SetCursorPosition(column - 1, row - 1);
}

// Keeps the cursor inside the window, as a program that moved the hardware cursor
// elsewhere would find the console doing.
void ClampCursor() {
  int column = std::clamp(Column(), console.window.left, console.window.right);
  int row = std::clamp(Row(), console.window.top, console.window.bottom);
  MoveTo(column, row);
}

void LineFeed() {
  if (Row() < console.window.bottom) {
    MoveTo(Column(), Row() + 1);
  } else {
    ShiftRowsUp(console.window.top);
  }
}

void Bell() {
  Sound(kBellHz);
  Frontend* frontend = CurrentFrontend();
  if (frontend != nullptr) frontend->Sleep(kBellMs);
  NoSound();
}

// The character into the cell at the cursor, which moves on, to the next row at the
// window's right edge.
void PutGlyph(uint8_t byte) {
  ClampCursor();
  uint8_t* cell = Cell(Column(), Row());
  cell[0] = byte;
  cell[1] = TextAttr;
  if (Column() < console.window.right) {
    MoveTo(Column() + 1, Row());
  } else {
    MoveTo(console.window.left, Row());
    LineFeed();
  }
}

void Put(char c) {
  ClampCursor();
  auto byte = static_cast<uint8_t>(c);
  switch (byte) {
    case 0x07:
      Bell();
      return;
    case 0x08:
      if (Column() > console.window.left) MoveTo(Column() - 1, Row());
      return;
    case 0x0A:
      LineFeed();
      return;
    case 0x0D:
      MoveTo(console.window.left, Row());
      return;
    default:
      PutGlyph(byte);
  }
}

// Takes back the last echoed character of a line, also across a wrapped line's start.
void EraseBack() {
  TestBreak();
  ClampCursor();
  if (Column() > console.window.left) {
    MoveTo(Column() - 1, Row());
  } else if (Row() > console.window.top) {
    MoveTo(console.window.right, Row() - 1);
  } else {
    return;
  }
  uint8_t* cell = Cell(Column(), Row());
  cell[0] = ' ';
  cell[1] = TextAttr;
}

}  // namespace

bool EndedByBreak() {
  return console.endedByBreak;
}

void ResetConsole() {
  TextAttr = kLightGreyOnBlack;
  DirectVideo = true;
  CheckSnow = false;
  ctrlCIsBreak = true;
  breakPending = kNoBreak;
  console = ConsoleState{};
}

namespace {
[[maybe_unused]] const bool consoleAtPowerOn = (ResetConsole(), true);
}  // namespace

void Window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom) {
    return;
  }
  console.window = {left, top, right, bottom};
  MoveTo(left, top);
}

TextWindow CurrentWindow() {
  return console.window;
}

void GotoXY(int column, int row) {
  int x = console.window.left + column - 1;
  int y = console.window.top + row - 1;
  if (column < 1 || row < 1 || x > console.window.right || y > console.window.bottom) return;
  MoveTo(x, y);
}

int WhereX() {
  return std::clamp(Column(), console.window.left, console.window.right) - console.window.left + 1;
}
int WhereY() {
  return std::clamp(Row(), console.window.top, console.window.bottom) - console.window.top + 1;
}

void Write(char c) {
  TestBreak();
  Put(c);
}

void Write(std::string_view text) {
  TestBreak();
  for (char c : text) Put(c);
}

void WriteGlyphs(std::string_view text) {
  TestBreak();
  for (char c : text) PutGlyph(static_cast<uint8_t>(c));
}

void WriteNumber(long value) {
  Write(std::to_string(value));
}

void WriteLn() {
  TestBreak();
  Put('\r');
  Put('\n');
}

void WriteLn(std::string_view text) {
  Write(text);
  Put('\r');
  Put('\n');
}

void ClrScr() {
  for (int row = console.window.top; row <= console.window.bottom; ++row)
    BlankCells(row, console.window.left, console.window.right);
  MoveTo(console.window.left, console.window.top);
}

void ClrEol() {
  ClampCursor();
  BlankCells(Row(), Column(), console.window.right);
}

void InsLine() {
  ClampCursor();
  ShiftRowsDown(Row());
}

void DelLine() {
  ClampCursor();
  ShiftRowsUp(Row());
}

bool KeyPressed() {
  TestBreak();
  if (console.pendingScan >= 0) return true;
  BiosKeyWaiting();
  TestBreak();  // may take back the Ctrl-C keystroke that just arrived
  return !KeyBufferEmpty();
}

char ReadKey() {
  TestBreak();
  if (console.pendingScan >= 0) {
    auto scan = static_cast<char>(console.pendingScan);
    console.pendingScan = -1;
    return scan;
  }
  // Read through the BIOS one poll point at a time, so that a Ctrl-C arriving while the
  // program waits is seen before its keystroke.
  PollPoint(KeyBufferEmpty() ? kBlockingWaitMs : 0);
  TestBreak();
  while (KeyBufferEmpty()) {
    if (CurrentFrontend() == nullptr && !HardwareEventsPending()) return 0;  // nothing can come
    PollPoint(kBlockingWaitMs);
    TestBreak();
  }
  Keystroke key = TakeKeystroke();
  if (key.character == 0) console.pendingScan = key.scan;
  return static_cast<char>(key.character);
}

std::string ReadLine(std::size_t maxLength) {
  // The screen shows the line at the cursor: a character is written there, and taking one
  // back blanks its cell, also across a wrapped line's start.
  struct ScreenEcho final : LineEcho {
    void Echo(char character) override { Write(character); }
    void Unecho(std::size_t count) override {
      for (std::size_t i = 0; i < count; ++i) EraseBack();
    }
  } echo;
  const LineRules rules{.lowest = 0x20, .highest = 0xFF, .maxLength = maxLength};
  // Cleared on every way out, a break's included (the break handler may end the program).
  struct Reading {
    Reading() { console.readingLine = true; }
    ~Reading() { console.readingLine = false; }
  } reading;
  std::string line;
  for (;;) {
    LineKey key;
    switch (const auto c = static_cast<uint8_t>(ReadKey())) {
      case 0x00:
        ReadKey();  // an extended key (Left among them) has no place in a line
        break;
      case 0x08:
        key.kind = LineKey::kBackspace;
        break;
      case 0x0D:
        key.kind = LineKey::kEnter;
        break;
      case 0x1B:
        key.kind = LineKey::kEscape;
        break;
      default:
        key = {LineKey::kCharacter, static_cast<char>(c)};
    }
    if (EditLine(line, key, rules, echo)) break;
  }
  WriteLn();
  return line;
}

bool ReadingLine() {
  return console.readingLine;
}

std::string ReadName(std::size_t maxLength) {
  return PcTextToHost(ReadLine(maxLength));
}

void SetBreakHandler(BreakHandler handler) {
  console.breakHandler = handler;
}

}  // namespace pc
