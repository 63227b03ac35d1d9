// The parts of the area and their merge (see area_merge.h).
#include "cfgutil/area/area_merge.h"

#include <cstddef>
#include <cstring>

#include "cfgutil/area/config_area.h"

namespace cfg {
namespace {

// count parts of size bytes each, one after the other from offset.
struct AreaParts {
  std::size_t offset;
  std::size_t size;
  std::size_t count;
};

constexpr AreaParts kAreaParts[] = {
    {offsetof(ConfigArea, helpPath), sizeof ConfigArea::helpPath, 1},
    // Keyboard customize learns the two together, and they must differ.
    {offsetof(ConfigArea, ctrlUpScan), 2, 1},
    // The screen mode and its snow answer.
    {offsetof(ConfigArea, snowCheck), 3, 1},
    {offsetof(ConfigArea, reserved70), sizeof ConfigArea::reserved70, 1},
    // The memory usage screen: page layers and animation entries.
    {offsetof(ConfigArea, animationEntries), 4, 1},
    {offsetof(ConfigArea, reserved76), sizeof ConfigArea::reserved76, 1},
    {offsetof(ConfigArea, resetColorsAtEnd), 1, 1},
    {offsetof(ConfigArea, reserved83), sizeof ConfigArea::reserved83, 1},
    // Each attribute of the three colour sets stands for itself.
    {offsetof(ConfigArea, colorSets), 1, sizeof ConfigArea::colorSets},
    {offsetof(ConfigArea, layoutMarker), sizeof ConfigArea::layoutMarker, 1},
    // No two commands may share a key: the keys change as one.
    {offsetof(ConfigArea, commandKeys), sizeof ConfigArea::commandKeys, 1},
};

// The parts follow each other in the area's order and leave no byte out.
constexpr bool PartsCoverTheArea() {
  std::size_t next = 0;
  for (const AreaParts& parts : kAreaParts) {
    if (parts.offset != next) return false;
    next += parts.size * parts.count;
  }
  return next == sizeof(ConfigArea);
}
static_assert(PartsCoverTheArea());

}  // namespace

bool MergeArea(const uint8_t* loaded, const uint8_t* mine, const uint8_t* onDisk, int size,
               uint8_t* merged) {
  std::memcpy(merged, onDisk, static_cast<std::size_t>(size));
  for (const AreaParts& parts : kAreaParts) {
    for (std::size_t i = 0; i < parts.count; ++i) {
      const std::size_t at = parts.offset + i * parts.size;
      // The short layout ends where the colour sets end.
      if (at + parts.size > static_cast<std::size_t>(size)) return true;
      const bool mineChanged = std::memcmp(mine + at, loaded + at, parts.size) != 0;
      const bool otherChanged = std::memcmp(onDisk + at, loaded + at, parts.size) != 0;
      if (mineChanged && otherChanged && std::memcmp(mine + at, onDisk + at, parts.size) != 0)
        return false;
      if (mineChanged) std::memcpy(merged + at, mine + at, parts.size);
    }
  }
  return true;
}

}  // namespace cfg
