// Length-prefixed text in fixed fields of the area and of the built-in tables (menu entries
// included): one length byte, then room for a fixed number of characters (the field's
// capacity). A hand-patched editor file can hold a length byte larger than its field, so
// reading clamps it to the capacity; nothing reads or writes past the field. Usable in
// constant expressions, so that the built-in image and the menu tables are made with them
// when the program is built.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace cfg {

// Capacities of the area's length-prefixed fields (the field is one byte longer).
constexpr int kHelpPathCapacity = 64;   // helpPath: 65 bytes
constexpr int kKeySlotCapacity = 4;     // KeySlot: 5 bytes
constexpr int kDefaultKeyCapacity = 2;  // DefaultKey: 3 bytes
constexpr int kVersionTagCapacity = 4;  // the version tag: 5 bytes

// The number of characters the field holds: its length byte, at most its capacity (the
// field's size less the length byte). An empty field holds nothing.
constexpr int TextLength(std::span<const uint8_t> field) {
  if (field.empty()) return 0;
  const int capacity = static_cast<int>(field.size()) - 1;
  return std::min<int>(field[0], capacity);
}

// The characters of the field, as many as TextLength says.
constexpr std::span<const uint8_t> BytesOf(std::span<const uint8_t> field) {
  return field.subspan(field.empty() ? 0 : 1, static_cast<std::size_t>(TextLength(field)));
}
inline std::string_view TextOf(std::span<const uint8_t> field) {
  const std::span<const uint8_t> bytes = BytesOf(field);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

namespace area_text_detail {
template <typename Char>
constexpr int Store(std::span<uint8_t> field, const Char* characters, std::size_t size) {
  if (field.empty()) return 0;
  const std::size_t count = std::min({size, field.size() - 1, std::size_t{255}});
  if (std::is_constant_evaluated()) {
    for (std::size_t i = 0; i < count; ++i) field[1 + i] = static_cast<uint8_t>(characters[i]);
  } else if (count > 0) {
    std::memmove(field.data() + 1, characters, count);
  }
  field[0] = static_cast<uint8_t>(count);
  return static_cast<int>(count);
}
}  // namespace area_text_detail

// Stores text as length and characters, cut to the field's capacity (and to 255, as far as
// a length byte counts); the bytes behind it keep what they held. The text may lie in the
// field itself. Returns the number of characters stored.
constexpr int StoreText(std::span<uint8_t> field, std::string_view text) {
  return area_text_detail::Store(field, text.data(), text.size());
}
constexpr int StoreBytes(std::span<uint8_t> field, std::span<const uint8_t> bytes) {
  return area_text_detail::Store(field, bytes.data(), bytes.size());
}

}  // namespace cfg
