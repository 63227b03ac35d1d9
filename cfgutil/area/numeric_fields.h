// The area's numeric settings with the ranges the option editors keep them in, in one
// table that the editors and their tests read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cfgutil/area/config_area.h"

namespace cfg {

// A 16-bit setting of the area: its place and its range. The area is a packed record, so a
// field is read and written by its bytes (ValueOf, StoreValue), never through a reference.
struct NumericField {
  const char* name;
  std::size_t offset;  // from the area's +0, little-endian
  uint16_t minimum;
  uint16_t maximum;
  uint16_t step;       // the memory editor raises a value to the next multiple of this
  uint32_t unitBytes;  // the editor's memory that one unit takes
};

// Every screen page layer takes 8192 bytes of the editor's memory; every animation entry
// takes 8 bytes.
constexpr NumericField kPageLayersField = {"pageLayers", offsetof(ConfigArea, pageLayers), 1, 8, 1,
                                           8192};
constexpr NumericField kAnimationEntriesField = {
    "animationEntries", offsetof(ConfigArea, animationEntries), 200, 16000, 100, 8};

constexpr NumericField kNumericFields[] = {kPageLayersField, kAnimationEntriesField};

// The field's value in an area, and storing one.
inline uint16_t ValueOf(const ConfigArea& area, const NumericField& field) {
  uint16_t value = 0;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&area) + field.offset, sizeof value);
  return value;
}
inline void StoreValue(ConfigArea& area, const NumericField& field, uint16_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&area) + field.offset, &value, sizeof value);
}

inline bool InRange(const NumericField& field, long value) {
  return value >= field.minimum && value <= field.maximum;
}

// Raises a value to the next multiple of the field's step: 250 becomes 300, 200 stays.
constexpr uint16_t RoundUpToStep(const NumericField& field, uint16_t value) {
  const uint32_t rounded = (value + field.step - 1u) / field.step * field.step;
  return static_cast<uint16_t>(rounded);
}

}  // namespace cfg
