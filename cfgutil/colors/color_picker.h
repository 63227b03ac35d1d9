// The colour picker: a grid of the 128 colours without blink in which the arrow keys move a
// blinking mark, with the item's sample picture kept up to date beside it.
#pragma once

#include <cstdint>

#include "cfgutil/colors/color_preview.h"

namespace cfg {

// Edits *value, one byte of workingSet, until Enter or Esc; both keep the last value (there
// is no cancel). Up and Down step the foreground (bits 0-3, 0 and 15 wrap round) and keep
// the blink bit; Left and Right step the background (bits 4-6, 0 and 7 wrap round) and clear
// it. Sets changesMade when the byte ends different from its value on entry. Opens the
// preview window and the grid window, headed by itemTitle without its item letter, and
// closes both before it returns; every key it reads is left in lastKey. With no screen to
// draw on (before the start-up chose one) it returns at once and reads no key.
void ColorPicker(uint8_t* value, PreviewKind kind);

// Whether the picker's keys can turn the byte from into the byte to: any colour without
// blink, and a blinking one only on the background of a from that blinks (Up and Down keep
// the blink bit, Left and Right clear it).
bool PickerCanMake(uint8_t from, uint8_t to);

}  // namespace cfg
