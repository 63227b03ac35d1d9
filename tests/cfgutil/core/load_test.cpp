// The start-up as one table of editor files and typed names: which place is taken, and
// every start-up failure with its message on the screen, exit code 0 and the file untouched.
#include <string>
#include <vector>

#include "cfgutil/core/config_area.h"
#include "cfgutil/core/target_file.h"
#include "core_fixture.h"
#include "tools/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kShortArea = cfg::kShortSignatureOffset + 105;
constexpr uint32_t kLongArea = cfg::kLongSignatureOffset + 105;
constexpr int kPageLayers = 74;  // offset of pageLayers in the area

// Each place gets its own page layer count, so the test sees which place was loaded.
Bytes ShortFile() {
  Bytes f = demo::MakeEditorFile(cfg::AreaLayout::ShortLayout);
  f[kShortArea + kPageLayers] = 2;
  return f;
}
Bytes LongFile() {
  Bytes f = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
  f[kLongArea + kPageLayers] = 3;
  return f;
}
Bytes BothPlaces() {
  Bytes f = LongFile();
  demo::PlaceImage(f, cfg::kShortSignatureOffset, cfg::kShortAreaSize);
  f[kShortArea + kPageLayers] = 2;
  return f;
}
Bytes TooShort() { return demo::Filler(cfg::kShortSignatureOffset + 50); }
Bytes TagLength3() {
  Bytes f = ShortFile();
  f[cfg::kShortSignatureOffset + 100] = 0x03;  // "3.0" would match as far as it goes
  return f;
}
Bytes FirstPlaceWrongTagSecondGood() {
  Bytes f = LongFile();
  demo::PlaceImage(f, cfg::kShortSignatureOffset, cfg::kShortAreaSize);
  f[cfg::kShortSignatureOffset + 104] = '1';  // "3.01"
  return f;
}
Bytes SignatureBrokenAtLastByte() {
  Bytes f = ShortFile();
  f[cfg::kShortSignatureOffset + 99] ^= 0xFF;
  return f;
}
Bytes WrongMarker() {
  Bytes f = LongFile();
  f[kLongArea + 174 + 10] = '#';
  return f;
}
Bytes EndsInsideLongArea() {
  Bytes f = LongFile();
  f.resize(kLongArea + 300);
  return f;
}
Bytes EndsInsideShortArea() {
  Bytes f = ShortFile();
  f.resize(kShortArea + 173);
  return f;
}

const std::string kVersionMessage = "File specified is not version 3.00 of Quorvel.";
const std::string kLocating = "Locating configuration area...";
const std::string kLoading = "Loading configuration data...";

struct Case {
  const char* what;
  Bytes (*build)();
  const char* fileName;
  const char* typed;
  // Loaded: the place and layout found, and the page layers that place holds.
  bool loads;
  cfg::AreaLayout layout;
  uint32_t signatureOffset;
  int pageLayers;
  // Refused: the screen rows (from 1) that show what happened.
  std::vector<std::pair<int, std::string>> rows;
};

const Case kCases[] = {
    {"first place only", ShortFile, "QUORVEL.EXE", "", true, cfg::AreaLayout::ShortLayout,
     cfg::kShortSignatureOffset, 2, {}},
    {"second place only", LongFile, "QUORVEL.EXE", "", true, cfg::AreaLayout::LongLayout,
     cfg::kLongSignatureOffset, 3, {}},
    {"both places: the first wins", BothPlaces, "QUORVEL.EXE", "", true,
     cfg::AreaLayout::ShortLayout, cfg::kShortSignatureOffset, 2, {}},
    {"typed name found case-insensitively", LongFile, "quorvel.exe", "quorvel", true,
     cfg::AreaLayout::LongLayout, cfg::kLongSignatureOffset, 3, {}},
    {"not a program file", ShortFile, "QUORVEL.EXE", "ed.com", false, {}, 0, 0,
     {{5, "Modify file [QUORVEL]: ed.com"}, {6, ""}, {7, "Must be a .EXE program file."}}},
    {"missing file", ShortFile, "QUORVEL.EXE", "other", false, {}, 0, 0,
     {{6, ""}, {7, "File not found."}}},
    {"too short for the first place", TooShort, "QUORVEL.EXE", "", false, {}, 0, 0,
     {{1, kLocating}, {2, ""}, {3, kVersionMessage}}},
    {"tag with length byte 03h", TagLength3, "QUORVEL.EXE", "", false, {}, 0, 0,
     {{1, kLocating}, {2, ""}, {3, kVersionMessage}}},
    {"wrong tag at the first place: second not tried", FirstPlaceWrongTagSecondGood,
     "QUORVEL.EXE", "", false, {}, 0, 0, {{1, kLocating}, {3, kVersionMessage}}},
    {"signature differs in its last byte", SignatureBrokenAtLastByte, "QUORVEL.EXE", "", false,
     {}, 0, 0, {{1, kLocating}, {3, kVersionMessage}}},
    {"wrong layout marker", WrongMarker, "QUORVEL.EXE", "", false, {}, 0, 0,
     {{1, kLocating}, {2, kLoading}, {3, ""}, {4, kVersionMessage}}},
    {"file ends inside the long area", EndsInsideLongArea, "QUORVEL.EXE", "", false, {}, 0, 0,
     {{1, kLocating}, {2, kLoading}, {3, ""}, {4, "Could not load configuration data."}}},
    {"file ends inside the short area", EndsInsideShortArea, "QUORVEL.EXE", "", false, {}, 0, 0,
     {{2, kLoading}, {4, "Could not load configuration data."}}},
};

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class LoadTest : public cfgtest::CoreTest {};

TEST_F(LoadTest, PlacesAndStartupFailures) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Bytes original = c.build();
    WriteFile(c.fileName, original);

    bool reachedMenu = false;
    pc::HeadlessSession session;
    session.Type(std::string(c.typed) + "\r");
    if (c.loads) {
      session.Then([&] {
        reachedMenu = true;
        EXPECT_EQ(cfg::areaLayout, c.layout);
        EXPECT_EQ(cfg::signatureOffset, c.signatureOffset);
        EXPECT_EQ(cfg::configArea.pageLayers, c.pageLayers);
      });
      session.Type("q");
    }
    EXPECT_EQ(Run(session), 0);
    EXPECT_EQ(reachedMenu, c.loads);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(TrimRight(session.Row(row)), text);
    EXPECT_EQ(ReadFile(c.fileName), original);  // nothing written
    std::filesystem::remove(c.fileName);
  }
}

}  // namespace
