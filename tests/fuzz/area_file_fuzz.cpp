// libFuzzer target for locating and loading the configuration area: an editor file of any
// length and any bytes at and around the two places is opened by the whole utility on the
// headless PC, and what it did is checked against a model of the rules written out here on
// their own: the signature and version tag in their literal bytes, the first place tried
// first and the second only when the first's signature differs, the area read whole or
// "Could not load configuration data.", the long layout's marker.
//
// Input: byte 0 says which places start out holding a valid image (bit 0 the first, bit 1
// the second) and where the rest of the input goes (bits 2-3: the first place, the second,
// both, neither); bytes 1-2 the file's length, from a little before the first place to a
// little past the end of the second area; byte 3 the offset from the place at which the
// rest is written, in steps of 4.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/core/cfgutil_main.h"
#include "fuzz/fuzz_work_dir.h"
#include "platform/headless/headless.h"
#include "support/editor_bytes.h"

namespace {

// The signature, tag and marker in their literal bytes.
using editor_bytes::kSignature;
constexpr const auto& kTag = editor_bytes::kVersionTag;
constexpr const auto& kMarker = editor_bytes::kLayoutMarker;
constexpr std::size_t kFirstPlace = 0x14D42, kSecondPlace = 0x1614E;
constexpr std::size_t kShortSize = 174, kLongSize = 705;

enum class Outcome { LoadedShort, LoadedLong, WrongVersion, CouldNotLoad };

struct Model {
  const std::vector<uint8_t>& file;
  bool Holds(std::size_t at, const uint8_t* bytes, std::size_t count) const {
    return at + count <= file.size() && std::memcmp(file.data() + at, bytes, count) == 0;
  }
  Outcome Expected() const {
    std::size_t place = kFirstPlace;
    if (!Holds(place, kSignature, sizeof kSignature)) place = kSecondPlace;
    if (!Holds(place, kSignature, sizeof kSignature) || !Holds(place + 100, kTag, sizeof kTag))
      return Outcome::WrongVersion;
    const bool isLong = place == kSecondPlace;
    if (place + 105 + (isLong ? kLongSize : kShortSize) > file.size()) return Outcome::CouldNotLoad;
    if (isLong && !Holds(place + 105 + 174, kMarker, sizeof kMarker)) return Outcome::WrongVersion;
    return isLong ? Outcome::LoadedLong : Outcome::LoadedShort;
  }
};

// Writes a valid image (signature, tag, the built-in area) at a place, as far as the file
// reaches.
void PlaceImage(std::vector<uint8_t>& file, std::size_t place, std::size_t areaSize) {
  std::vector<uint8_t> image(kSignature, kSignature + sizeof kSignature);
  image.insert(image.end(), kTag, kTag + sizeof kTag);
  const auto* area = reinterpret_cast<const uint8_t*>(&cfg::kBuiltInImage.area);
  image.insert(image.end(), area, area + areaSize);
  for (std::size_t i = 0; i < image.size() && place + i < file.size(); ++i)
    file[place + i] = image[i];
}

void WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  std::FILE* out = std::fopen(name, "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
    std::abort();
  std::fclose(out);
}
std::vector<uint8_t> ReadBytes(const char* name) {
  std::vector<uint8_t> bytes(0x20000);
  std::FILE* in = std::fopen(name, "rb");
  if (in == nullptr) std::abort();
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  std::fclose(in);
  return bytes;
}

}  // namespace

// The utility opens QUORVEL.EXE in the working directory: a fresh one, removed at the end.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterFreshWorkDir("qv-area-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const uint8_t flags = data[0];
  const std::size_t length = kFirstPlace - 16 + (data[1] | data[2] << 8) % 0x1800;
  const std::size_t offset = std::size_t{data[3]} * 4;
  std::vector<uint8_t> file(length, 0x90);
  if (flags & 1) PlaceImage(file, kFirstPlace, kShortSize);
  if (flags & 2) PlaceImage(file, kSecondPlace, kLongSize);
  const int where = (flags >> 2) & 3;
  for (std::size_t place : {kFirstPlace, kSecondPlace}) {
    const bool here =
        where == 2 || (where == 0 && place == kFirstPlace) || (where == 1 && place == kSecondPlace);
    for (std::size_t i = 4; here && i < size && place + offset + i - 4 < file.size(); ++i)
      file[place + offset + i - 4] = data[i];
  }
  WriteBytes("QUORVEL.EXE", file);

  const Outcome expected = Model{file}.Expected();
  bool reachedMenu = false;
  pc::HeadlessSession session;
  session.Type("\r")
      .Then([&] {
        reachedMenu = true;
        const bool isLong = cfg::areaLayout == cfg::AreaLayout::LongLayout;
        if (expected != (isLong ? Outcome::LoadedLong : Outcome::LoadedShort)) std::abort();
        const std::size_t place = isLong ? kSecondPlace : kFirstPlace;
        if (std::memcmp(cfg::AreaBytes(), file.data() + place + 105,
                        isLong ? kLongSize : kShortSize) != 0)
          std::abort();
      })
      .Type("q");
  session.Run([] { return cfg::CfgutilMain(std::nullopt); });

  const std::string screen = session.Screen();
  switch (expected) {
    case Outcome::LoadedShort:
    case Outcome::LoadedLong:
      if (!reachedMenu) std::abort();
      break;
    case Outcome::WrongVersion:
      if (reachedMenu ||
          screen.find("File specified is not version 3.00 of Quorvel.") == std::string::npos)
        std::abort();
      break;
    case Outcome::CouldNotLoad:
      if (reachedMenu || screen.find("Could not load configuration data.") == std::string::npos)
        std::abort();
      break;
  }
  // Opening and loading never write to the file.
  if (ReadBytes("QUORVEL.EXE") != file) std::abort();
  return 0;
}
