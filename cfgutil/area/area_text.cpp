// Reading and writing length-prefixed fields within their capacity.
#include "cfgutil/area/area_text.h"

#include <algorithm>
#include <cstring>

namespace cfg {

int TextLength(std::span<const uint8_t> field) {
  if (field.empty()) return 0;
  const int capacity = static_cast<int>(field.size()) - 1;
  return std::min<int>(field[0], capacity);
}

std::span<const uint8_t> BytesOf(std::span<const uint8_t> field) {
  return field.subspan(field.empty() ? 0 : 1, static_cast<std::size_t>(TextLength(field)));
}

std::string_view TextOf(std::span<const uint8_t> field) {
  const std::span<const uint8_t> bytes = BytesOf(field);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

int StoreBytes(std::span<uint8_t> field, std::span<const uint8_t> bytes) {
  if (field.empty()) return 0;
  // A length byte counts to 255 at most, whatever room the field has.
  const std::size_t count = std::min({bytes.size(), field.size() - 1, std::size_t{255}});
  field[0] = static_cast<uint8_t>(count);
  if (count > 0) std::memmove(field.data() + 1, bytes.data(), count);
  return static_cast<int>(count);
}

int StoreText(std::span<uint8_t> field, std::string_view text) {
  return StoreBytes(field, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace cfg
