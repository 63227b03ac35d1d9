// The crunched-image decoders and the remap table of the mapped pictures.
#include "cfgutil/screen/crunched_image.h"

#include <cstdint>

#include "cfgutil/screen/screen.h"
#include "platform/pc/video.h"

namespace cfg {

uint8_t RemapTable[32] = {};

namespace {

// Positions are byte offsets from the start of screen memory, kept wide and signed so that
// a start cell anywhere, a run of new lines or a long run cannot wrap them round into the
// screen again.
void Decode(const uint8_t* image, uint8_t* destination, uint16_t length,
            const uint8_t* remapTable) {
  if (VideoBuffer == nullptr) return;
  const auto start = static_cast<int64_t>(reinterpret_cast<uintptr_t>(destination) -
                                          reinterpret_cast<uintptr_t>(VideoBuffer));
  int64_t rowStart = start;
  int64_t out = start;
  uint8_t attribute = 0x00;

  auto put = [&](uint8_t character) {
    if (out >= 0 && out + 2 <= pc::kScreenBytes) {
      VideoBuffer[out] = character;
      VideoBuffer[out + 1] = attribute;
    }
    out += 2;
  };
  auto run = [&](int count, uint8_t character) {
    for (int i = 0; i < count; ++i) put(character);
  };

  std::size_t at = 0;
  while (at < length) {
    uint8_t code = image[at++];
    if (remapTable != nullptr && code < kCodeNewLine) code = remapTable[code];
    const std::size_t left = length - at;  // argument bytes still in the stream
    if (code < kCodeBackground) {
      attribute = static_cast<uint8_t>((attribute & 0xF0) | code);
    } else if (code < kCodeNewLine) {
      attribute =
          static_cast<uint8_t>((attribute & ~pc::kBackgroundBits) | (code - kCodeBackground) << 4);
    } else if (code == kCodeNewLine) {
      rowStart += pc::kRowBytes;
      out = rowStart;
    } else if (code == kCodeSpaceRun) {
      if (left < 1) return;
      run(image[at] + 1, ' ');
      at += 1;
    } else if (code == kCodeCharRun) {
      if (left < 2) return;
      run(image[at] + 1, image[at + 1]);
      at += 2;
    } else if (code == kCodeBlink) {
      attribute ^= pc::kBlinkBit;
    } else {
      put(code);
    }
  }
}

}  // namespace

void Uncrunch(const uint8_t* image, uint8_t* destination, uint16_t length) {
  Decode(image, destination, length, nullptr);
}

void UncrunchMapped(const uint8_t* image, uint8_t* destination, uint16_t length,
                    const uint8_t* remapTable) {
  Decode(image, destination, length, remapTable);
}

void SetRemap(uint16_t slot, uint8_t attribute) {
  if (slot >= 16) return;
  RemapTable[slot] = attribute & pc::kForegroundBits;
  RemapTable[slot + 16] =
      static_cast<uint8_t>(kCodeBackground + ((attribute & pc::kBackgroundBits) >> 4));
}

}  // namespace cfg
