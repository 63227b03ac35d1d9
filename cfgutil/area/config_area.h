// The editor's configuration area: the 705-byte record that the editor keeps behind a
// 100-byte signature and a version tag inside its program file, in its short (174 bytes)
// and long (705 bytes) layouts, and the built-in 810-byte image that holds the one
// in-memory copy.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

namespace cfg {

static_assert(std::endian::native == std::endian::little,
              "the area's 16-bit numbers are stored little-endian and read in place");

constexpr int kSignatureSize = 100;
constexpr int kVersionTagSize = 5;   // length byte 04h and "3.00"
constexpr int kShortAreaSize = 174;  // AEh
constexpr int kLongAreaSize = 705;   // 2C1h
constexpr uint32_t kShortSignatureOffset = 0x14D42;  // 85314
constexpr uint32_t kLongSignatureOffset = 0x1614E;   // 90446
constexpr int kColorSetSize = 28;
constexpr int kCommandCount = 65;

// The area stands right behind the signature and the version tag.
constexpr uint32_t kAreaDistance = kSignatureSize + kVersionTagSize;  // 105

enum class AreaLayout { ShortLayout, LongLayout };

using ColorSet = uint8_t[kColorSetSize];  // one attribute byte per element of the editor's screens

#pragma pack(push, 1)
// One editor command's keys. A key string holds 1 byte per plain key (its character) and
// 2 per extended key (00h, then its extended code).
struct CommandKeyGroup {
  uint8_t keySlot[5];     // +0: current key, length byte 0..4 then 4 bytes; 0 = no key
  uint8_t defaultKey[3];  // +5: factory key, length byte 0..2 then 2 bytes; never changed
};

struct ConfigArea {
  uint8_t helpPath[65];          // +0   (00h) length 0..64, help file directory
  uint8_t ctrlUpScan;            // +65  (41h) make code the editor takes as CTRL-UP
  uint8_t ctrlDownScan;          // +66  (42h) make code the editor takes as CTRL-DOWN
  uint8_t snowCheck;             // +67  (43h) 1 = snow seen on the display
  uint16_t videoMode;            // +68  (44h) FFh auto, 2 b&w, 3 colour, 7 mono
  uint8_t reserved70[2];         // +70  (46h) carried through
  uint16_t animationEntries;     // +72  (48h) 200..16000
  uint16_t pageLayers;           // +74  (4Ah) 1..8
  uint8_t reserved76[6];         // +76  (4Ch) carried through
  uint8_t resetColorsAtEnd;      // +82  (52h) 1 = reset colours at the end of ANSI files
  uint8_t reserved83[7];         // +83  (53h) carried through
  ColorSet colorSets[3];         // +90  (5Ah) colour, +118 black and white, +146 monochrome
  uint8_t layoutMarker[11];      // +174 (AEh) long layout only: 0Ah "!$%^&!#$(@"
  CommandKeyGroup commandKeys[kCommandCount];  // +185 (B9h) long layout only
};

// The image the program carries in its data: what stands in the editor file from the
// signature on. Its area part is the in-memory ConfigArea.
struct BuiltInImage {
  uint8_t areaSignature[kSignatureSize];  // ten rows of ten CP437 box and symbol characters
  uint8_t versionTag[kVersionTagSize];    // 04h "3.00"
  ConfigArea area;
};
#pragma pack(pop)

static_assert(sizeof(ConfigArea) == kLongAreaSize);
static_assert(sizeof(BuiltInImage) == 810);

// The built-in values, as the program starts with them.
extern const BuiltInImage kBuiltInImage;

// The one in-memory area that every screen edits: the built-in image's area, loaded over
// from the editor file.
extern ConfigArea configArea;

// Puts the in-memory area back to the built-in values (at program start).
void ResetConfigArea();

// The marks of an editor file of this version, in the order they stand from the signature
// on: the signature, the version tag behind it, and in a long layout's area the layout
// marker in front of its command keys. The start-up finds the area by them, and a save
// finds them still in place before it writes.
enum class AreaMarks {
  kNoSignature,     // not even the signature
  kNoVersionTag,    // the signature without this version's tag behind it
  kNoLayoutMarker,  // signature and tag, but (long layout) no marker in the area
  kAll,             // every mark of the layout
};
// The first mark that the bytes from the signature on lack (one cut off by their end too),
// or kAll.
AreaMarks MarksOf(std::span<const uint8_t> fromSignature, AreaLayout layout);

// Field access by colour set (1..3) and position (0..27), and by command number (1..65).
uint8_t& ColorAt(int set, int position);
CommandKeyGroup& CommandGroup(int commandNumber);
// The area's bytes, from +0.
uint8_t* AreaBytes();

}  // namespace cfg
