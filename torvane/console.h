// The converter's console on standard output: texts and numbers under the 80-column rule,
// each first testing the Ctrl-Break request, line breaks, the bell, and the prompt's line
// input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// The DOS screen is 80 columns wide; a text that would run past the 80th column of the
// current line starts on a new line.
constexpr int kScreenColumns = 80;
constexpr std::size_t kMaxLineLength = 255;

// Each of these first tests the Ctrl-Break request. When it is set they write nothing and
// return false, and the caller goes straight to the end of the program.
bool Text(std::string_view text);
bool Number(long value);
bool Bell();  // the bell character 07h; it takes no column

void LineBreak();  // never tested for Ctrl-Break
// A line on standard error: "torvane: ", the text, a line end. Tests the break first, as
// Text does; the cursor of standard output does not move.
bool ErrorLine(std::string_view text);
// Whether one of the above held its output back because of a break request, which ends
// the program.
bool StoppedByBreak();
// Column of the cursor on its line, from 0.
int CursorColumn();

// A number as the converter writes it: the sign's place (a blank, or "-"), the digits,
// a blank. 76 is " 76 ".
std::string NumberText(long value);

// Reads a line at the cursor: printable characters 20h-7Eh are taken up to 255, Backspace
// and Left remove the last one, Esc removes all, Enter ends the line and moves the cursor
// to the start of the next one; other keys are ignored. From a terminal each key is echoed
// as it is typed; from a pipe or file the finished line is echoed once, so that the output
// reads like the screen. Empty when the input ended before anything was typed; a line cut
// off by the end of the input counts as ended.
std::optional<std::string> ReadLine();

}  // namespace torvane
