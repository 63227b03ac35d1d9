// Synthetic editor files: deterministic filler behind a small "MZ" header, with the
// built-in signature, version tag and configuration area placed at one of the two places.
// Shared by make_demo_exe and the tests; needs only the built-in image.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "cfgutil/area/config_area.h"

namespace demo {

// Lengths well past the area's end at either place (16478h long, 14E59h short).
constexpr std::size_t kLongFileSize = 0x17000;
constexpr std::size_t kShortFileSize = 0x15800;

// Bytes that look like a program: an "MZ" header giving the length in 512-byte pages and
// a 32-byte header, then a fixed pseudo-random stream (the same on every run).
inline std::vector<uint8_t> Filler(std::size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 0x2545F491u;
  for (auto& b : bytes) {
    state = state * 1664525u + 1013904223u;  // the common 32-bit linear congruential step
    b = static_cast<uint8_t>(state >> 24);
  }
  if (size >= 32) {
    const auto put16 = [&](std::size_t at, std::size_t value) {
      bytes[at] = static_cast<uint8_t>(value & 0xFF);
      bytes[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    };
    std::memset(bytes.data(), 0, 32);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put16(2, size % 512);          // bytes in the last page
    put16(4, (size + 511) / 512);  // pages
    put16(8, 2);                   // header paragraphs
  }
  return bytes;
}

// Writes the signature, the version tag and the first areaSize bytes of the built-in area
// at signatureOffset, as far as the file reaches.
inline void PlaceImage(std::vector<uint8_t>& file, uint32_t signatureOffset, int areaSize) {
  const auto* image = reinterpret_cast<const uint8_t*>(&cfg::kBuiltInImage);
  const std::size_t count = cfg::kSignatureSize + cfg::kVersionTagSize + areaSize;
  for (std::size_t i = 0; i < count && signatureOffset + i < file.size(); ++i)
    file[signatureOffset + i] = image[i];
}

inline std::vector<uint8_t> MakeEditorFile(cfg::AreaLayout layout) {
  const bool isLong = layout == cfg::AreaLayout::LongLayout;
  std::vector<uint8_t> file = Filler(isLong ? kLongFileSize : kShortFileSize);
  if (isLong)
    PlaceImage(file, cfg::kLongSignatureOffset, cfg::kLongAreaSize);
  else
    PlaceImage(file, cfg::kShortSignatureOffset, cfg::kShortAreaSize);
  return file;
}

}  // namespace demo
