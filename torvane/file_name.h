// Where the converter's file name comes from: the command tail, the first field of a typed
// line, and the test of its last character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvane {

// The command line after the program name as DOS hands it over: the names of the host's
// command line joined by single blanks, then without its leading blanks. Nothing else is
// changed.
std::string CommandTailFrom(const std::vector<std::string>& names);

// The first field of a typed line: blanks, tabs and line feeds at its start are skipped;
// a field that opens with a double quote is the text up to the next double quote, or the
// rest of the line when there is none; any other field runs up to the first comma or the
// end of the line, trailing blanks included.
std::string FirstField(std::string_view line);

// The name as the converter writes it on the screen: each control byte 00h-1Fh as a caret
// and the character 40h above it (ESC as "^["), 7Fh as "^?", and each C1 control, a byte
// 80h-9Fh that is no part of a UTF-8 character or the UTF-8 of U+0080-U+009F, as "M-" and
// the caret form of the control 80h below it (9Bh, which terminals take as CSI, as "M-^["),
// so that a name cannot act on the terminal; its letters, UTF-8 or not, go out as they are.
// Only a whole, shortest-form character counts as UTF-8: the bytes of an overlong form or a
// surrogate are taken one by one, so a C1 byte inside one is shown as a control too.
// The file itself is opened by the real bytes.
std::string ShownName(std::string_view name);

// A name ending in ":", "\" or "/" names a drive or a directory, never a file.
bool EndsInDirectoryMark(std::string_view name);

}  // namespace torvane
