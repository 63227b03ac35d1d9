// The console unit of a DOS program: a text window on the screen, the cursor inside it,
// the current attribute TextAttr, writing with line wrap and scrolling, clearing, line
// insert and delete, key reading, line input, and the Ctrl-Break test.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/break/break_flag.h"
#include "platform/pc/video.h"

namespace pc {

// The console's switches that a program sets and reads. A program starts with TextAttr light
// grey on black, DirectVideo and ctrlCIsBreak on, CheckSnow off.
// The attribute of every character the console writes, and of the cells it clears.
extern uint8_t TextAttr;
// When true, the console writes straight into screen memory (waiting for the retrace when
// CheckSnow is also set); when false, through the video BIOS. Both land in screen memory
// here and cost no time; the switch is kept so a program can set and read it.
extern bool DirectVideo;
extern bool CheckSnow;
// While false, the console leaves Ctrl-C in the key buffer as an ordinary key (03h), as DOS
// does for a console switched to raw mode; Ctrl-Break still breaks.
extern bool ctrlCIsBreak;

// The text window, in screen coordinates counted from 1. The whole screen by default.
struct TextWindow {
  int left, top, right, bottom;
};
// Sets the text window and puts the cursor at its top-left cell. Ignored when the corners
// do not lie on the screen in order.
void Window(int left, int top, int right, int bottom);
TextWindow CurrentWindow();

// Cursor inside the text window, counted from 1.
void GotoXY(int column, int row);
int WhereX();
int WhereY();

// Writing at the cursor in TextAttr. Text wraps at the window's right edge and the window
// scrolls up at its bottom. CR (0Dh) and LF (0Ah) move the cursor, BEL (07h) sounds the
// beep and is not shown, Backspace (08h) moves back one cell. Each call tests Ctrl-Break.
void Write(char c);
void Write(std::string_view text);
// Writes each byte as the character it stands for on the PC's screen (code page 437), as
// the video BIOS writes a character into screen memory, with Write's wrap and scroll: no
// byte is a control here, so CR, LF, BEL and Backspace show as their glyphs and neither
// move the cursor nor sound. For text that is shown and never obeyed: what a file holds,
// names the host gave.
void WriteGlyphs(std::string_view text);
void WriteNumber(long value);  // the decimal digits, a leading "-" when negative
void WriteLn();                // CR LF
void WriteLn(std::string_view text);

void ClrScr();   // clears the window in TextAttr, cursor to its top-left
void ClrEol();   // clears from the cursor to the window's right edge
void InsLine();  // inserts an empty line at the cursor row, the lines below move down
void DelLine();  // deletes the cursor row, the lines below move up

// Keys: an extended key reads as 00h, then its extended code at the next call.
// Each call tests Ctrl-Break.
bool KeyPressed();
char ReadKey();

// Reads a line with echo: printable characters are echoed at the cursor up to maxLength,
// Backspace deletes the last one, Esc deletes the whole line, Enter ends the line and moves
// the cursor to the start of the next one. The line comes back without its end.
std::string ReadLine(std::size_t maxLength = 255);
// The same for the name of a host file: the line as typed, code page 437, comes back in the
// host's encoding (PcTextToHost, dos_file.h), the one place where a typed name is turned.
std::string ReadName(std::size_t maxLength = 255);
// True while ReadLine (or ReadName) waits for the line: a frontend that shows only part of
// the screen keeps the cursor, where the typing shows, in sight.
bool ReadingLine();

// Upper-cases a..z only.
inline char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Ctrl-Break sets breakPending (break/break_flag.h); the console tests it at every key read and
// console output, and takes a Ctrl-C keystroke (03h) out of the key buffer as a break there
// too, as DOS does. When a break is found the console clears the flag and runs the break
// handler: by default it writes "^C" and a line end and ends the program with exit code 255
// (Halt, which runs the program's exit procedures first).
using BreakHandler = void (*)();
void SetBreakHandler(BreakHandler handler);  // null restores the default

}  // namespace pc
