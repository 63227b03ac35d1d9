// Host text as a program shows it where a terminal reads it: its control bytes in caret
// notation, so that a file name or an argument cannot act on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace pc {

// A name (or any host text) as a program shows it on a terminal or in a message: each control byte
// 00h-1Fh as a caret and the character 40h above it (ESC as "^["), 7Fh as "^?", and each C1
// control, a byte 80h-9Fh that is no part of a UTF-8 character or the UTF-8 of U+0080-U+009F, as
// "M-" and the caret form of the control 80h below it (9Bh, which terminals take as CSI, as
// "M-^["), so that a name cannot act on the terminal; its letters, UTF-8 or not, go out as they
// are. Only a whole, shortest-form character counts as UTF-8: the bytes of an overlong form or a
// surrogate are taken one by one, so a C1 byte inside one is shown as a control too.
// The file itself is opened by the real bytes.
std::string ShownName(std::string_view name);

}  // namespace pc
