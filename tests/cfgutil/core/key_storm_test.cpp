// Key storms: random keys and hardware events (keys with any mix of Shift, Ctrl and Alt,
// raw make and break codes out of order, E0h prefixes, and terminal input garbage decoded
// as the terminal frontend decodes it) run through whole sessions of the utility on both
// demo files, one session after another on the same file until the storm is spent, every
// other one on the monochrome adapter. No session crashes or hangs; the file changes only
// in a session whose last key was the Y of the save question, only inside the area, and
// never in the bytes that no screen may change: the signature and version tag, +70, +76,
// +83, the layout marker, every DefaultKey and byte 27 of each colour set.
//
// QV_STORM_KEYS sets the number of storm events (100,000 by default, split between the two
// files) and QV_STORM_SEED the seed (printed with every failure), to run other storms by
// hand.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "cfgutil/area/config_area.h"
#include "cfgutil/core/cfgutil_main.h"
#include "cfgutil/screen/key_input.h"
#include "core_fixture.h"
#include "platform/headless/headless.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/program.h"
#include "platform/terminal/pc_keys.h"
#include "platform/tty/input_decoder.h"
#include "tools/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One event of the storm.
struct StormEvent {
  enum class Kind { kScan, kCharacter, kWait } kind;
  std::vector<uint8_t> codes;  // kScan: make and break codes; kCharacter: one CP437 byte
  int milliseconds = 0;        // kWait
};

// Keys that mean something somewhere in the utility, with a flag for the grey cursor pad.
constexpr pc::KeyPress kKeys[] = {
    {pc::kScanEsc},   {pc::kScanEnter},     {pc::kScanTab},        {pc::kScanBackspace},
    {pc::kScanSpace}, {pc::kScanUp, true},  {pc::kScanDown, true}, {pc::kScanLeft, true},
    {pc::kScanRight, true}, {pc::kScanHome, true}, {pc::kScanEnd, true},
    {pc::kScanPgUp, true},  {pc::kScanPgDn, true}, {pc::kScanIns, true},
    {pc::kScanDel, true},   {pc::kScanUp},         {pc::kScanDown},  {pc::kScanF11},
    {pc::kScanF12},         {pc::kScanEnter, true},
    {0x46},  // Scroll Lock: with Ctrl it is Break
};

// Pieces of what terminals send, for the garbage run through the input decoder.
constexpr const char* kTerminalPieces[] = {
    "\x1b", "[", "O", "1", ";", "5", "~", "A", "B", "u", "?", ":", "3", "200~", "201~",
    "\x1b[", "\x1bO", "\x7f", "\r", "\t", "\xc3", "\xa9", "\x1b[57442;5u", "\x1b[1;3P",
};

class Storm {
 public:
  explicit Storm(uint32_t seed) : random_(seed) {}

  StormEvent Next() {
    const uint32_t pick = Below(100);
    if (pick < 45) return Key();
    if (pick < 65) return Typed();
    if (pick < 77) return RawCodes();
    if (pick < 95) return TerminalGarbage();
    return {StormEvent::Kind::kWait, {}, static_cast<int>(Below(700))};
  }

 private:
  uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random_); }

  uint8_t Mods() {
    uint8_t mods = 0;
    if (Below(4) == 0) mods |= pc::kModShift;
    if (Below(4) == 0) mods |= pc::kModCtrl;
    if (Below(5) == 0) mods |= pc::kModAlt;
    return mods;
  }

  // A key of the list, a letter, a digit or a function key, with modifiers.
  StormEvent Key() {
    pc::KeyPress key;
    switch (Below(4)) {
      case 0: key = kKeys[Below(std::size(kKeys))]; break;
      case 1: key = {static_cast<uint8_t>(0x10 + Below(0x23))}; break;  // the letter rows
      case 2: key = {static_cast<uint8_t>(0x02 + Below(10))}; break;   // the digit row
      default: key = {static_cast<uint8_t>(pc::kScanF1 + Below(10))}; break;
    }
    key.mods = Mods();
    return {StormEvent::Kind::kScan, pc::ScanCodesFor(key), 0};
  }

  // A printable character as typed, letters the screens answer to most of the time.
  StormEvent Typed() {
    static constexpr char kCommon[] = "yYnNqQ\r\x1b 0123456789abcdefghijklmnopqrstuvwxyz.\\:-";
    const char c = Below(3) == 0 ? static_cast<char>(0x20 + Below(0x5F))
                                 : kCommon[Below(sizeof kCommon - 1)];
    pc::KeyPress key;
    if (pc::KeyForCharacter(static_cast<uint8_t>(c), &key))
      return {StormEvent::Kind::kScan, pc::ScanCodesFor(key), 0};
    return {StormEvent::Kind::kCharacter, {static_cast<uint8_t>(c)}, 0};
  }

  // Make and break codes in any order: keys held, released twice, half an E0h pair, the
  // modifier makes without their breaks.
  StormEvent RawCodes() {
    std::vector<uint8_t> codes;
    for (uint32_t n = 1 + Below(6); n > 0; --n) {
      const uint32_t pick = Below(10);
      if (pick == 0) {
        codes.push_back(0xE0);
      } else if (pick < 3) {
        const uint8_t modifiers[] = {pc::kScanCtrl, pc::kScanLeftShift, pc::kScanAlt,
                                     pc::kScanRightShift};
        codes.push_back(static_cast<uint8_t>(modifiers[Below(4)] | (Below(2) << 7)));
      } else {
        codes.push_back(static_cast<uint8_t>(Below(256)));
      }
    }
    return {StormEvent::Kind::kScan, std::move(codes), 0};
  }

  // Escape-sequence garbage as a terminal might send it, decoded into key events the way
  // the terminal frontend decodes it, Esc timeout included.
  StormEvent TerminalGarbage() {
    std::string bytes;
    for (uint32_t n = 1 + Below(6); n > 0; --n) {
      bytes += Below(4) == 0 ? std::string(1, static_cast<char>(Below(256)))
                             : std::string(kTerminalPieces[Below(std::size(kTerminalPieces))]);
    }
    std::vector<pc::term::InputEvent> events;
    decoder_.Feed(bytes, &events);
    decoder_.Expire(&events);
    StormEvent storm{StormEvent::Kind::kScan, {}, 0};
    for (const pc::term::InputEvent& event : events) {
      if (event.kind != pc::term::InputEvent::Kind::kKey) continue;
      const pc::term::PcKey key = pc::term::PcKeyOf(event.key);
      for (uint8_t code : pc::term::ScanCodesOf(event.key, key).codes) storm.codes.push_back(code);
    }
    return storm;
  }

  std::mt19937 random_;
  pc::term::InputDecoder decoder_;
};

// The bytes no screen may change, as offsets from the signature.
std::vector<std::size_t> ProtectedOffsets(cfg::AreaLayout layout) {
  std::vector<std::size_t> offsets;
  const auto add = [&](std::size_t areaOffset, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) offsets.push_back(105 + areaOffset + i);
  };
  for (std::size_t i = 0; i < 105; ++i) offsets.push_back(i);  // signature, version tag
  add(70, 2);
  add(76, 6);
  add(83, 7);
  for (int set = 0; set < 3; ++set) add(90 + 28 * set + 27, 1);
  if (layout == cfg::AreaLayout::LongLayout) {
    add(174, 11);  // the layout marker
    for (int command = 0; command < cfg::kCommandCount; ++command) add(185 + 8 * command + 5, 3);
  }
  return offsets;
}

// The last key the utility read, noted as it ends: "Y" after a save question answered yes.
uint8_t lastKeyAtEnd = 0;
void NoteLastKey() {
  lastKeyAtEnd = cfg::lastKey;
}
int StormProgram() {
  lastKeyAtEnd = 0;
  pc::AddExitProc(NoteLastKey);
  return cfg::CfgutilMain(std::nullopt);
}

uint32_t FromEnvironment(const char* name, uint32_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10))
                                          : otherwise;
}

class KeyStormTest : public cfgtest::CoreTest {
 protected:
  void RunStorm(cfg::AreaLayout layout, uint32_t events, uint32_t seed) {
    SCOPED_TRACE("QV_STORM_SEED=" + std::to_string(seed));
    const bool isLong = layout == cfg::AreaLayout::LongLayout;
    const std::size_t signature = isLong ? cfg::kLongSignatureOffset : cfg::kShortSignatureOffset;
    const std::size_t areaStart = signature + 105;
    const std::size_t areaEnd = areaStart + (isLong ? cfg::kLongAreaSize : cfg::kShortAreaSize);
    const Bytes original = demo::MakeEditorFile(layout);
    WriteFile("QUORVEL.EXE", original);

    Storm storm(seed);
    std::vector<StormEvent> pending;
    uint32_t used = 0;
    int sessions = 0, saves = 0;
    while (used < events) {
      while (pending.size() < 3000) pending.push_back(storm.Next());
      const Bytes before = ReadFile("QUORVEL.EXE");
      pc::HeadlessSession session;
      // Every other session on the monochrome adapter, whose screen is at B000h.
      if (sessions % 2 == 1) session.SetStartupVideoMode(7);
      std::size_t taken = 0;
      session.Type("\r");
      for (const StormEvent& event : pending) {
        switch (event.kind) {
          case StormEvent::Kind::kScan: session.Scan(event.codes); break;
          case StormEvent::Kind::kCharacter:
            session.Type(std::string(1, static_cast<char>(event.codes[0])));
            break;
          case StormEvent::Kind::kWait: session.Wait(event.milliseconds); break;
        }
        session.Then([&taken] { ++taken; });
      }
      const int exitCode = Run(session, StormProgram);
      ++sessions;
      ASSERT_TRUE(exitCode == 0 || exitCode == 255 || exitCode == pc::kScriptSpent)
          << "session " << sessions << " ended with " << exitCode;

      const Bytes after = ReadFile("QUORVEL.EXE");
      ASSERT_EQ(after.size(), original.size());
      if (after != before) {
        ++saves;
        ASSERT_EQ(lastKeyAtEnd, 'Y') << "session " << sessions << " wrote the file unasked";
        ASSERT_EQ(exitCode, 0);
      }
      for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < areaStart || i >= areaEnd) {
          ASSERT_EQ(after[i], original[i]) << "outside the area at " << i;
        }
      }
      for (std::size_t offset : ProtectedOffsets(layout)) {
        ASSERT_EQ(after[signature + offset], original[signature + offset])
            << "protected byte at signature + " << offset << ", session " << sessions;
      }

      const std::size_t consumed = std::max<std::size_t>(taken, 1);
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(consumed));
      used += static_cast<uint32_t>(consumed);
    }
    RecordProperty(isLong ? "long_sessions" : "short_sessions", sessions);
    std::printf("storm on the %s file: %u events, %d sessions, %d saves\n",
                isLong ? "long" : "short", used, sessions, saves);
  }
};

TEST_F(KeyStormTest, BothDemoFiles) {
  const uint32_t events = FromEnvironment("QV_STORM_KEYS", 100000);
  const uint32_t seed = FromEnvironment("QV_STORM_SEED", 14);
  RunStorm(cfg::AreaLayout::LongLayout, events - events / 2, seed);
  RunStorm(cfg::AreaLayout::ShortLayout, events / 2, seed + 1);
}

}  // namespace
