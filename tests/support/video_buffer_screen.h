// A patterned test screen that VideoBuffer points at while it lives, for the code that
// draws straight into screen memory without a session (the crunched-image decoders).
#pragma once

#include <cstdint>

#include "cfgutil/screen/screen.h"
#include "support/screen_session.h"

namespace screen_test {

class TestScreen {
 public:
  TestScreen() : saved_(cfg::VideoBuffer), screen_(PatternScreen()) {
    cfg::VideoBuffer = screen_.data();
  }
  ~TestScreen() { cfg::VideoBuffer = saved_; }
  TestScreen(const TestScreen&) = delete;
  TestScreen& operator=(const TestScreen&) = delete;
  Screen& cells() { return screen_; }

 private:
  uint8_t* saved_;
  Screen screen_;
};

}  // namespace screen_test
