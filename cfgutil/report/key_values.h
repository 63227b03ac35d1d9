// A command's key as a report line gives it: "none", its bytes ("bytes 02 00 85": the
// length byte, then the key string), or the names the Editor Configuration screen shows
// ("<CtrlK><F5>", "!"); and the rule that a new key must keep.
#pragma once

#include <string>
#include <string_view>

#include "cfgutil/report/settings.h"

namespace cfg {

// The key string that the text names. A name that stands for more than one key string
// ("<F11>", "<?>") is refused with the values that say which, each of them one that the
// rule takes; a name that no key has is refused with the nearest name.
Reading ReadKeyValue(std::string_view text, std::string_view settingName);

// Why a command cannot get this key string, or "" when it can: a 00h with no code behind
// it, the 00h 00h of Ctrl-Break, more than the slot's 4 bytes, or a plain letter, digit,
// Esc, Enter or Backspace, which the editor takes for itself.
std::string KeyRefusal(std::string_view keys);

// The bytes form of a key string: "bytes 02 00 85".
std::string KeyBytesForm(std::string_view keys);

}  // namespace cfg
