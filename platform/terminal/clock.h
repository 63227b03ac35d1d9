// The frontend's clock: milliseconds since it started, on the monotonic clock, which the
// waiting loop, the key rules and the handshake all count in.
#pragma once

#include <chrono>
#include <cstdint>

namespace pc::term {

class Clock {
 public:
  uint64_t Now() const {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - epoch_)
                                     .count());
  }

 private:
  std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

}  // namespace pc::term
