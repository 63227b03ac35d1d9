// Length-prefixed text in fixed fields of the area and of the built-in tables: one length
// byte, then room for a fixed number of characters (the field's capacity). A hand-patched
// editor file can hold a length byte larger than its field, so reading clamps it to the
// capacity; nothing reads or writes past the field.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cfg {

// Capacities of the area's length-prefixed fields (the field is one byte longer).
constexpr int kHelpPathCapacity = 64;   // helpPath: 65 bytes
constexpr int kKeySlotCapacity = 4;     // KeySlot: 5 bytes
constexpr int kDefaultKeyCapacity = 2;  // DefaultKey: 3 bytes
constexpr int kVersionTagCapacity = 4;  // the version tag: 5 bytes

// The number of characters the field holds: its length byte, at most its capacity (the
// field's size less the length byte). An empty field holds nothing.
int TextLength(std::span<const uint8_t> field);

// The characters of the field, as many as TextLength says.
std::string_view TextOf(std::span<const uint8_t> field);
std::span<const uint8_t> BytesOf(std::span<const uint8_t> field);

// Stores text as length and characters, cut to the field's capacity; the bytes behind the
// text keep what they held. Returns the number of characters stored.
int StoreText(std::span<uint8_t> field, std::string_view text);
int StoreBytes(std::span<uint8_t> field, std::span<const uint8_t> bytes);

}  // namespace cfg
