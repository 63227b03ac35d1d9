// The frontend of a program that runs without a screen: real time, no input, no sound, and
// the screen's text on standard error at the end.
#include "platform/pc/no_screen.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/pc/frontend.h"
#include "platform/pc/video.h"
#include "platform/text/cp437.h"

namespace pc {
namespace {

class NoScreenFrontend : public Frontend {
 public:
  void Poll(int /*timeoutMs*/) override {}
  uint64_t Millis() override {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start_)
                                     .count());
  }
  void Sleep(int milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  void Tone(int /*hz*/) override {}
  void Start() override { start_ = std::chrono::steady_clock::now(); }
  void Stop(int /*exitCode*/) override {
    const uint8_t* cells = DisplayedScreen();
    for (int row = 0; row < kScreenRows; ++row) {
      std::string line;
      for (int column = 0; column < kScreenColumns; ++column)
        line += Cp437ToUtf8(cells[row * kRowBytes + column * 2]);
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (!line.empty()) std::fprintf(stderr, "%s\n", line.c_str());
    }
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

int RunWithoutScreen(ProgramMain programMain) {
  NoScreenFrontend frontend;
  return RunProgram(frontend, programMain);
}

}  // namespace pc
