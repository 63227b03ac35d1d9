// The memory usage editor: how many screen page layers and animation entries the editor
// sets its memory aside for.
#pragma once

#include <cstdint>
#include <string_view>

namespace cfg {

// Shows the allocation with the bytes each part takes, and on Y reads both numbers, each
// until it lies in its range, raised to its step.
void MemoryUsageScreen();

// A typed number: optional leading blanks, an optional sign and decimal digits, nothing
// else, and a value that fits a signed 16-bit word. False for anything else.
bool ParseNumber(std::string_view text, int16_t* value);

}  // namespace cfg
