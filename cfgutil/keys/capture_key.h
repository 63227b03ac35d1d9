// Key capture: the user types the new key of one command on its line of the commands
// screen's list, and the keys typed so far are shown by name as they come.
#pragma once

#include <string>
#include <string_view>

namespace cfg {

// Columns of a list line, inside the list area's text window.
constexpr int kDefaultKeyColumn = 29;
constexpr int kKeyColumn = 48;
constexpr int kDuplicateColumn = 77;
// A key's name ends here at the latest, so that the duplicate mark stays visible and the
// line never wraps into the next one.
constexpr int kLastKeyNameColumn = kDuplicateColumn - 1;

// Writes the name of a key string at column, line of the text window, cut at
// kLastKeyNameColumn, in TextAttr.
void WriteKeyName(std::string_view keys, int column, int line);

// Reads keys until Enter and returns what they make, 0..kKeySlotCapacity bytes (four plain
// keys, two extended keys or a mix); the keys so far are shown at kKeyColumn of line after
// every key. Backspace takes back the last key (an extended key whole); Esc, letters and
// digits add nothing; a key that no longer fits is dropped (an extended key with its code).
// Keys waiting in the buffer are taken one at a time as if typed slowly, so a burst stores
// what slow typing stores. Ctrl-C is a key here (03h) and no break; Ctrl-Break still breaks.
std::string CaptureKey(int line);

// Whether CaptureKey can return these bytes: pieces of a plain key (no letter, digit, Esc,
// Enter or Backspace, no 00h) or of 00h and a code other than 00h, within kKeySlotCapacity.
// No key at all is a capture too (Enter alone).
bool CaptureCanMake(std::string_view keys);

}  // namespace cfg
