// The built-in 810-byte image (signature, version tag and a long-layout area with the
// editor's factory settings) and the one in-memory copy that every screen edits.
#include "cfgutil/area/config_area.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

#include "cfgutil/area/area_text.h"
#include "platform/pc/key_codes.h"

namespace cfg {
namespace {

// Ten rows of ten CP437 characters: box corners and lines, blocks, symbols. The editor
// keeps the same 100 bytes in front of both places where its area can stand.
constexpr std::array<uint8_t, kSignatureSize> kAreaSignature = {
    0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC3, 0xB4, 0xC1, 0xC2,  //
    0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9, 0xCA, 0xCB,  //
    0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xC6, 0xB5, 0xCF, 0xD1,  //
    0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC7, 0xB6, 0xD0, 0xD2,  //
    0xC5, 0xCE, 0xD8, 0xD7, 0xE8, 0xE9, 0x9B, 0x9C, 0x99, 0xEF,  //
    0xB0, 0xB1, 0xB2, 0xDB, 0xDF, 0xDC, 0xDD, 0xDE, 0xFE, 0xFA,  //
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xF0, 0x7F, 0x0E, 0x0F,  //
    0x18, 0x19, 0x1E, 0x1F, 0x10, 0x11, 0x12, 0x1D, 0x14, 0x15,  //
    0xAE, 0xAF, 0xF2, 0xF3, 0xA9, 0xAA, 0xFD, 0xF6, 0xAB, 0xAC,  //
    0xE3, 0xF1, 0xF4, 0xF5, 0xEA, 0x9D, 0xE4, 0xF8, 0xFB, 0xFC,
};

// Behind the signature, as length-prefixed texts: the version tag, and in front of the long
// layout's command keys its marker.
constexpr std::string_view kVersionText = "3.00";
constexpr std::string_view kLayoutMarkerText = "!$%^&!#$(@";

// Factory colour sets by position: colour displays, one-colour composite displays, and
// monochrome displays. Position 27 is edited by no screen.
constexpr uint8_t kColorSets[3][kColorSetSize] = {
    {0x4F, 0x4E, 0x4B, 0x0E, 0x0B, 0x0C, 0x0E, 0x4E, 0x0A, 0x0B, 0x1B, 0x0B, 0x0E, 0x1B,
     0x1E, 0x1F, 0x1F, 0x1E, 0x1B, 0x1C, 0x07, 0x0F, 0x7F, 0x0B, 0x0C, 0x7B, 0x4F, 0x00},
    {0x0F, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x07, 0x07, 0x70,
     0x7F, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x70, 0x07, 0x0F, 0x7F, 0x7F, 0x00},
    {0x0F, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x07, 0x07, 0x70,
     0x7F, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x70, 0x07, 0x0F, 0x7F, 0x7F, 0x00},
};

// The factory key of each command, by command number from 1: the extended code of an
// extended key. Command 43 alone is a plain key (Tab, character 09h), marked here by 0.
constexpr uint8_t kFactoryScan[kCommandCount] = {
    0x48, 0x50, 0x4B, 0x4D, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21,  // 1..10
    0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19,  // 11..20
    0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // 21..30
    0x77, 0x75, 0x84, 0x76, 0x90, 0x96, 0x73, 0x74, 0x47, 0x4F,  // 31..40
    0x49, 0x51, 0x00, 0x0F, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,  // 41..50
    0x41, 0x42, 0x43, 0x44, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D,  // 51..60
    0x6E, 0x6F, 0x70, 0x71, 0x72,                                // 61..65
};
constexpr uint8_t kPlainKeyCharacter = 0x09;

constexpr BuiltInImage MakeBuiltInImage() {
  BuiltInImage image{};
  for (int i = 0; i < kSignatureSize; ++i) image.areaSignature[i] = kAreaSignature[i];
  StoreText(image.versionTag, kVersionText);

  ConfigArea& area = image.area;  // helpPath stays empty: length 0, 64 bytes 00h
  area.ctrlUpScan = pc::kScanUp;  // the arrows' own make codes
  area.ctrlDownScan = pc::kScanDown;
  area.snowCheck = 0;
  area.videoMode = 0xFF;  // the editor decides when it starts
  area.reserved70[0] = 0x15;
  area.animationEntries = 16000;
  area.pageLayers = 8;
  constexpr uint8_t reserved76[6] = {0x41, 0x43, 0x00, 0x00, 0xFF, 0x00};
  for (int i = 0; i < 6; ++i) area.reserved76[i] = reserved76[i];
  area.resetColorsAtEnd = 1;
  area.reserved83[0] = 0x4E;
  area.reserved83[1] = 0x0F;
  for (int set = 0; set < 3; ++set)
    for (int i = 0; i < kColorSetSize; ++i) area.colorSets[set][i] = kColorSets[set][i];
  StoreText(area.layoutMarker, kLayoutMarkerText);

  for (int n = 0; n < kCommandCount; ++n) {
    CommandKeyGroup& group = area.commandKeys[n];
    const uint8_t plainKey[] = {kPlainKeyCharacter};
    const uint8_t extendedKey[] = {0x00, kFactoryScan[n]};
    const std::span<const uint8_t> key =
        kFactoryScan[n] == 0 ? std::span<const uint8_t>(plainKey) : extendedKey;
    StoreBytes(group.keySlot, key);
    StoreBytes(group.defaultKey, key);
  }
  return image;
}

}  // namespace

constinit const BuiltInImage kBuiltInImage = MakeBuiltInImage();
ConfigArea configArea = kBuiltInImage.area;

void ResetConfigArea() {
  std::memcpy(&configArea, &kBuiltInImage.area, sizeof configArea);
}

AreaMarks MarksOf(std::span<const uint8_t> fromSignature, AreaLayout layout) {
  const auto holds = [&](std::size_t at, const uint8_t* mark, std::size_t size) {
    return fromSignature.size() >= at + size &&
           std::memcmp(fromSignature.data() + at, mark, size) == 0;
  };
  if (!holds(0, kBuiltInImage.areaSignature, kSignatureSize)) return AreaMarks::kNoSignature;
  if (!holds(kSignatureSize, kBuiltInImage.versionTag, kVersionTagSize))
    return AreaMarks::kNoVersionTag;
  if (layout == AreaLayout::LongLayout &&
      !holds(kAreaDistance + offsetof(ConfigArea, layoutMarker), kBuiltInImage.area.layoutMarker,
             sizeof kBuiltInImage.area.layoutMarker))
    return AreaMarks::kNoLayoutMarker;
  return AreaMarks::kAll;
}

uint8_t& ColorAt(int set, int position) {
  return configArea.colorSets[set - 1][position];
}

CommandKeyGroup& CommandGroup(int commandNumber) {
  return configArea.commandKeys[commandNumber - 1];
}

uint8_t* AreaBytes() {
  return reinterpret_cast<uint8_t*>(&configArea);
}

}  // namespace cfg
