// The start-up as one table of editor files and typed names: which place is taken, and
// every start-up failure with its message on the screen, exit code 0 and the file untouched.
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "core_fixture.h"
#include "platform/files/dos_drives.h"
#include "support/editor_bytes.h"
#include "tools/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cfgtest::kLongArea;
using cfgtest::kShortArea;
using cfgtest::TrimRight;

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
Bytes TooShort() {
  return demo::Filler(cfg::kShortSignatureOffset + 50);
}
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

// Files that load: the place and layout taken, and the page layers that place holds.
struct Loads {
  const char* what;
  Bytes (*build)();
  const char* fileName;
  const char* typed;
  cfg::AreaLayout layout;
  uint32_t signatureOffset;
  int pageLayers;
};

constexpr cfg::AreaLayout kShort = cfg::AreaLayout::ShortLayout;
constexpr cfg::AreaLayout kLong = cfg::AreaLayout::LongLayout;

const Loads kLoads[] = {
    {"first place only", ShortFile, "QUORVEL.EXE", "", kShort, cfg::kShortSignatureOffset, 2},
    {"second place only", LongFile, "QUORVEL.EXE", "", kLong, cfg::kLongSignatureOffset, 3},
    {"both places: the first wins", BothPlaces, "QUORVEL.EXE", "", kShort,
     cfg::kShortSignatureOffset, 2},
    {"typed name found case-insensitively", LongFile, "quorvel.exe", "quorvel", kLong,
     cfg::kLongSignatureOffset, 3},
    // The prompt reads code page 437 (90h is "É", 82h "é"); the host names are UTF-8.
    {"typed É finds the host's É.EXE", LongFile, "\xC3\x89.EXE", "\x90", kLong,
     cfg::kLongSignatureOffset, 3},
    {"typed été finds the host's été.exe", ShortFile, "\xC3\xA9t\xC3\xA9.exe", "\x82t\x82", kShort,
     cfg::kShortSignatureOffset, 2},
};

// Start-up failures: the screen rows (from 1) that show what happened.
struct Refused {
  const char* what;
  Bytes (*build)();
  const char* typed;
  std::vector<std::pair<int, std::string>> rows;
  mode_t mode = 0644;  // the editor file's permission bits
};

const Refused kRefused[] = {
    {"not a program file",
     ShortFile,
     "ed.com",
     {{5, "Modify file [QUORVEL]: ed.com"}, {6, ""}, {7, "Must be a .EXE program file."}}},
    {"missing file", ShortFile, "other", {{6, ""}, {7, "File not found."}}},
    // Read-only even for the superuser, who could open it for writing.
    {"read-only file", ShortFile, "", {{6, ""}, {7, "File not found."}}, 0444},
    {"too short for the first place",
     TooShort,
     "",
     {{1, kLocating}, {2, ""}, {3, kVersionMessage}}},
    {"tag with length byte 03h", TagLength3, "", {{1, kLocating}, {2, ""}, {3, kVersionMessage}}},
    {"wrong tag at the first place: second not tried",
     FirstPlaceWrongTagSecondGood,
     "",
     {{1, kLocating}, {3, kVersionMessage}}},
    {"signature differs in its last byte",
     SignatureBrokenAtLastByte,
     "",
     {{1, kLocating}, {3, kVersionMessage}}},
    {"wrong layout marker",
     WrongMarker,
     "",
     {{1, kLocating}, {2, kLoading}, {3, ""}, {4, kVersionMessage}}},
    {"file ends inside the long area",
     EndsInsideLongArea,
     "",
     {{1, kLocating}, {2, kLoading}, {3, ""}, {4, "Could not load configuration data."}}},
    {"file ends inside the short area",
     EndsInsideShortArea,
     "",
     {{2, kLoading}, {4, "Could not load configuration data."}}},
};

class LoadTest : public cfgtest::CoreTest {};

TEST_F(LoadTest, TakesThePlaceThatMatches) {
  for (const Loads& c : kLoads) {
    SCOPED_TRACE(c.what);
    const Bytes original = c.build();
    WriteFile(c.fileName, original);
    bool reachedMenu = false;
    pc::HeadlessSession session;
    session.Type(std::string(c.typed) + "\r")
        .Then([&] {
          reachedMenu = true;
          EXPECT_EQ(cfg::areaLayout, c.layout);
          EXPECT_EQ(cfg::signatureOffset, c.signatureOffset);
          EXPECT_EQ(int{cfg::configArea.pageLayers}, c.pageLayers);  // packed: read by value
        })
        .Type("q");
    EXPECT_EQ(Run(session), 0);
    EXPECT_TRUE(reachedMenu);
    EXPECT_EQ(ReadFile(c.fileName), original);  // nothing written
    std::filesystem::remove(c.fileName);
  }
}

TEST_F(LoadTest, StartupFailuresLeaveTheirMessageAndTheFile) {
  for (const Refused& c : kRefused) {
    SCOPED_TRACE(c.what);
    const Bytes original = c.build();
    WriteFile("QUORVEL.EXE", original);
    std::filesystem::permissions("QUORVEL.EXE", static_cast<std::filesystem::perms>(c.mode));
    pc::HeadlessSession session;
    session.Type(std::string(c.typed) + "\r");
    EXPECT_EQ(Run(session), 1);  // a failure, for the shell to see
    for (const auto& [row, text] : c.rows) EXPECT_EQ(TrimRight(session.Row(row)), text);
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
    EXPECT_EQ(cfgtest::vectorAfter, cfgtest::vectorBefore);  // the keyboard untouched
    std::filesystem::permissions("QUORVEL.EXE", std::filesystem::perms(0644));
  }
}

// A file of zeros with the signature and the tag at one place, and the marker behind a
// long area, all in the literal bytes of support/editor_bytes.h rather than from the
// built-in image; the area itself holds zeros but for its page layers.
Bytes LiteralEditorFile(uint32_t signatureOffset, bool isLong) {
  Bytes file(0x17000, 0);
  std::copy(std::begin(editor_bytes::kSignature), std::end(editor_bytes::kSignature),
            file.begin() + signatureOffset);
  std::copy(std::begin(editor_bytes::kVersionTag), std::end(editor_bytes::kVersionTag),
            file.begin() + signatureOffset + 100);
  const uint32_t area = signatureOffset + 105;
  if (isLong)
    std::copy(std::begin(editor_bytes::kLayoutMarker), std::end(editor_bytes::kLayoutMarker),
              file.begin() + area + 174);
  file[area + kPageLayers] = 5;
  return file;
}

TEST_F(LoadTest, LoadsAnEditorFileWrittenOutByteForByte) {
  struct Case {
    uint32_t signatureOffset;
    cfg::AreaLayout layout;
  };
  for (const Case c : {Case{0x14D42, kShort}, Case{0x1614E, kLong}}) {
    SCOPED_TRACE(c.signatureOffset);
    const Bytes original = LiteralEditorFile(c.signatureOffset, c.layout == kLong);
    WriteFile("QUORVEL.EXE", original);
    bool reachedMenu = false;
    pc::HeadlessSession session;
    session.Type("\r")
        .Then([&] {
          reachedMenu = true;
          EXPECT_EQ(cfg::areaLayout, c.layout);
          EXPECT_EQ(cfg::signatureOffset, c.signatureOffset);
          EXPECT_EQ(int{cfg::configArea.pageLayers}, 5);
        })
        .Type("q");
    EXPECT_EQ(Run(session), 0);
    EXPECT_TRUE(reachedMenu) << session.Screen();
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), original);
  }
}

}  // namespace

// A name from the command line is a name, not keys: it is the host's bytes, opened as they
// stand however long they are, shown on the prompt line as the screen shows its letters
// (a character with no glyph as "?", a control byte as its glyph, obeyed never), and the
// name rules apply as to a typed name.
TEST_F(LoadTest, CommandLineNameIsANameNotKeys) {
  const std::string kFolder = "T\xC3\xA9l\xC3\xA9 \xC3\xBC\xE6\x97\xA5";  // "Télé ü日"
  const std::string kFile = "caf\xC3\xA9\xC3\xBC\xE6\x97\xA5.exe";        // "caféü日.exe"
  std::string deep;                                                       // a path of 300 bytes
  for (int i = 0; i < 5; ++i) deep += std::string(58, static_cast<char>('a' + i)) + "/";
  std::filesystem::create_directories(deep);
  std::filesystem::create_directories("dir");
  std::filesystem::create_directories(kFolder);
  WriteFile("dir/ED.EXE", ShortFile());
  WriteFile("QUORVEL.EXE", LongFile());
  WriteFile(kFolder + "/" + kFile, ShortFile());
  WriteFile("\xFF\xFE.EXE", LongFile());
  WriteFile(deep + "ED.EXE", LongFile());
  ASSERT_GT(deep.size() + 6, 255u);
  const std::string kShownFolder = "T\u00e9l\u00e9 \u00fc?";  // the dump as UTF-8
  struct Case {
    const char* what;
    std::string argument;
    const char* refusal;     // the message below the prompt; null: the menu comes up
    std::string promptLine;  // row 5 after a refusal, as the screen shows it
    cfg::AreaLayout layout = kShort;
  };
  const Case kCases[] = {
      {"a name without extension, matched without case", "dir/ed", nullptr, ""},
      {"an empty argument: the default name", "", nullptr, "", kLong},
      {"a folder and a file with \u00e9, \u00fc and a CJK letter", kFolder + "/" + kFile, nullptr,
       ""},
      {"bytes that are no UTF-8", "\xFF\xFE", nullptr, "", kLong},
      {"a path longer than 255 bytes", deep + "ed", nullptr, "", kLong},
      {"the letters shown on the prompt line", kFolder + "/nothere", "File not found.",
       "Modify file [QUORVEL]: " + kShownFolder + "/nothere"},
      {"bytes that are no UTF-8 shown", "\xFF\xFE.com", "Must be a .EXE program file.",
       "Modify file [QUORVEL]: ??.com"},
      {"control bytes are no editing keys, and show as glyphs",
       "xy\x08\x1b"
       "dir/e\x01"
       "d.com",
       "Must be a .EXE program file.", "Modify file [QUORVEL]: xy\u25d8\u2190dir/e\u263ad.com"},
      {"a CR is no Enter", "QUORVEL.EXE\rDNQY", "Must be a .EXE program file.",
       "Modify file [QUORVEL]: QUORVEL.EXE\u266aDNQY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    bool reachedMenu = false;
    pc::HeadlessSession session;
    session.Then([&] { reachedMenu = cfg::areaLayout == c.layout; }).Type("q");
    const int exitCode = Run(session, [&] { return cfg::CfgutilMain(c.argument); });
    EXPECT_EQ(exitCode, c.refusal == nullptr ? 0 : 1);
    EXPECT_EQ(reachedMenu, c.refusal == nullptr) << session.Screen();
    if (c.refusal != nullptr) {
      EXPECT_EQ(TrimRight(session.Row(5)), c.promptLine);
      EXPECT_EQ(TrimRight(session.Row(7)), c.refusal);
    }
  }
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), LongFile());
}

// A name typed at the prompt comes from the PC's keyboard in code page 437: "é" is 82h and
// "ü" 81h, and the host's file is named in UTF-8.
TEST_F(LoadTest, TypedNameFindsTheHostsUtf8Name) {
  std::filesystem::create_directories("d\xC3\xA9");
  WriteFile(
      "d\xC3\xA9/\xC3\xBC"
      "ber.exe",
      ShortFile());  // "dé/über.exe"
  bool reachedMenu = false;
  pc::HeadlessSession session;
  session
      .Type(
          "d\x82\\\x81"
          "ber\r")
      .Then([&] { reachedMenu = true; })
      .Type("q");
  EXPECT_EQ(Run(session), 0);
  EXPECT_TRUE(reachedMenu) << session.Screen();
}

// A typed drive letter goes through the DOS machine's drives: C: finds the editor in its
// folder, and a drive that is not mounted or a CD-ROM, which DOS may not write, fail as a
// missing file does, with the reason on the line below.
TEST_F(LoadTest, TypedDriveLettersGoThroughTheDosMachine) {
  std::filesystem::create_directory("dos");
  WriteFile("dos/quorvel.exe", ShortFile());
  test_support::WriteText("machine.conf", "[autoexec]\nmount c dos\nmount d dos -t cdrom\n");
  pc::GiveDosboxConfs({"machine.conf"});
  bool reachedMenu = false;
  pc::HeadlessSession opened;
  opened.Type("C:\\QUORVEL\r").Then([&] { reachedMenu = true; }).Type("q");
  EXPECT_EQ(Run(opened), 0);
  EXPECT_TRUE(reachedMenu);

  struct Refusal {
    const char* typed;
    std::string reason;
  };
  const Refusal refusals[] = {
      {"E:\\QUORVEL", "drive E: is not mounted in machine.conf"},
      {"d:quorvel", "cannot be written: drive D: is a CD-ROM (machine.conf, line 3: mount d"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.typed);
    pc::HeadlessSession session;
    session.Type(std::string(c.typed) + "\r");
    EXPECT_EQ(Run(session), 1);
    EXPECT_EQ(TrimRight(session.Row(7)), "File not found.");
    EXPECT_EQ(session.Row(8).rfind(c.reason, 0), 0u) << session.Row(8);
  }
  pc::GiveDosboxConfs({});
  EXPECT_EQ(ReadFile("dos/quorvel.exe"), ShortFile());
}
