// libFuzzer target for the crunched-image decoders and SetRemap: any stream, any length, any
// start cell (on the screen, off it above or below, at an odd byte), any remap table. The
// stream, the table and the screen each sit between guard bytes that address sanitizer
// forbids to touch, so a read past the length or a write outside the 4000 bytes of screen
// memory stops the run; the guards are also compared byte by byte afterwards.
//
// Input: byte 0 picks the decoder (bit 0: mapped) and how many SetRemap calls come first
// (bits 1-3); then those calls (slot 16-bit, attribute); then the start offset from the
// screen's first byte (16-bit, signed, reaching well off the screen each way), the length
// (16-bit), 32 bytes of remap table for a mapped decode; the rest is the stream, repeated
// as often as the length asks.
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cfgutil/screen/crunched_image.h"
#include "cfgutil/screen/screen.h"
#include "platform/pc/video.h"

namespace {

constexpr std::size_t kGuard = 64;
constexpr std::size_t kScreenGuard = 32768;  // a 16-bit start offset stays inside it
constexpr uint8_t kGuardByte = 0xA5;

// Bytes between two guards that address sanitizer poisons; Check() also compares them.
class Guarded {
 public:
  Guarded(std::size_t size, std::size_t guard)
      : size_(size), guard_(guard), memory_(guard + size + guard, kGuardByte) {
    ASAN_POISON_MEMORY_REGION(memory_.data(), guard_);
    ASAN_POISON_MEMORY_REGION(memory_.data() + guard_ + size_, guard_);
  }
  ~Guarded() { ASAN_UNPOISON_MEMORY_REGION(memory_.data(), memory_.size()); }
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  uint8_t* data() { return memory_.data() + guard_; }
  void Check() {
    ASAN_UNPOISON_MEMORY_REGION(memory_.data(), memory_.size());
    for (std::size_t i = 0; i < guard_; ++i) {
      if (memory_[i] != kGuardByte || memory_[guard_ + size_ + i] != kGuardByte) std::abort();
    }
  }

 private:
  std::size_t size_, guard_;
  std::vector<uint8_t> memory_;
};

struct Reader {
  const uint8_t* data;
  std::size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Reader in{data, size};
  const uint8_t mode = in.Byte();
  const bool mapped = (mode & 1) != 0;

  // SetRemap may write the global table only: the sanitizer's redzones around it catch a
  // slot that reaches past it.
  for (int calls = (mode >> 1) & 7; calls > 0; --calls) {
    const uint16_t slot = in.Word();
    cfg::SetRemap(slot, in.Byte());
  }

  const auto start = static_cast<int16_t>(in.Word());
  const uint16_t length = in.Word();
  uint8_t table[32];
  for (uint8_t& entry : table) entry = in.Byte();

  Guarded stream(length, kGuard);
  for (std::size_t i = 0; i < length; ++i) {
    stream.data()[i] = in.size == 0 ? uint8_t{0} : in.data[i % in.size];
  }
  Guarded remap(sizeof table, kGuard);
  std::memcpy(remap.data(), table, sizeof table);
  Guarded screen(pc::kScreenBytes, kScreenGuard);
  std::memset(screen.data(), 0, pc::kScreenBytes);

  uint8_t* const saved = cfg::VideoBuffer;
  cfg::VideoBuffer = screen.data();
  uint8_t* const destination = screen.data() + start;  // inside its guards
  if (mapped) {
    cfg::UncrunchMapped(stream.data(), destination, length, remap.data());
  } else {
    cfg::Uncrunch(stream.data(), destination, length);
  }
  cfg::VideoBuffer = saved;

  stream.Check();
  remap.Check();
  screen.Check();
  return 0;
}
