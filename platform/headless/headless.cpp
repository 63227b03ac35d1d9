// The headless frontend: a script of key events consumed at the program's poll points, a
// virtual clock, the record of tones and cursor shapes, and dumps of the screen memory.
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdio>

#include "platform/pc/keyboard.h"
#include "platform/pc/machine.h"
#include "platform/text/cp437.h"

namespace pc {
namespace {

// A program still polling this long after the script ran out waits for input that will
// never come.
constexpr uint64_t kSpentAfterMs = 10000;

}  // namespace

// One entry of the script. The kind says which field counts: events for kEvents, milliseconds for
// kWait, check for kCheck.
struct HeadlessSession::Step {
  enum class Kind { kEvents, kWait, kCheck };
  struct Event {
    bool isCharacter;
    uint8_t value;
  };
  Kind kind;
  std::vector<Event> events;
  int milliseconds = 0;
  std::function<void()> check;
};

// Defined here, after Step is complete: the header only declares Step, and destroying script_
// needs its full definition.
HeadlessSession::HeadlessSession() = default;
HeadlessSession::~HeadlessSession() = default;

// The whole text becomes one step, so a single Poll posts all of it; separate calls spread text
// over several polls.
HeadlessSession& HeadlessSession::Type(std::string_view text) {
  Step step{Step::Kind::kEvents, {}, 0, {}};
  for (char c : text) {
    auto character = static_cast<uint8_t>(c);
    KeyPress key{};
    if (KeyForCharacter(character, &key)) {
      for (uint8_t code : ScanCodesFor(key)) step.events.push_back({false, code});
    } else {
      step.events.push_back({true, character});
    }
  }
  script_.push_back(std::move(step));
  return *this;
}

HeadlessSession& HeadlessSession::Press(KeyPress key) {
  return Scan(ScanCodesFor(key));
}

HeadlessSession& HeadlessSession::Scan(std::vector<uint8_t> codes) {
  Step step{Step::Kind::kEvents, {}, 0, {}};
  for (uint8_t code : codes) step.events.push_back({false, code});
  script_.push_back(std::move(step));
  return *this;
}

HeadlessSession& HeadlessSession::Wait(int milliseconds) {
  script_.push_back({Step::Kind::kWait, {}, milliseconds, {}});
  return *this;
}

HeadlessSession& HeadlessSession::Then(std::function<void()> check) {
  script_.push_back({Step::Kind::kCheck, {}, 0, std::move(check)});
  return *this;
}

void HeadlessSession::SetStartupVideoMode(uint8_t mode) {
  startupMode_ = mode;
}

int HeadlessSession::Run(const ProgramMain& programMain) {
  return RunProgram(*this, programMain, startupMode_);
}

// Ends the program only once the script is used up: with the last step taken at 500 ms, the first
// advance that brings now_ to 10500 or more does it. Sleep comes through here too, so sleeping
// counts towards the limit as polling does.
void HeadlessSession::Advance(int milliseconds) {
  now_ += static_cast<uint64_t>(std::max(milliseconds, 0));
  if (next_ >= script_.size() && now_ - idleSince_ >= kSpentAfterMs) {
    EndProgramFromFrontend(kScriptSpent);
  }
}

// Takes steps up to and including the next one with events, and then returns with no time charged
// for the poll itself; waits and checks ahead of it run in the same call. Advance is reached only
// when no event step is left.
void HeadlessSession::Poll(int timeoutMs) {
  while (next_ < script_.size()) {
    Step& step = script_[next_++];
    idleSince_ = now_;
    switch (step.kind) {
      case Step::Kind::kEvents:
        for (const Step::Event& event : step.events) {
          if (event.isCharacter) {
            PostCharacter(event.value);
          } else {
            PostScanCode(event.value);
          }
        }
        return;
      case Step::Kind::kWait:
        // Added directly, with idleSince_ moved along, so that a long scripted wait does not count
        // as idling: after a final Wait(12000) the idle time starts from 0.
        now_ += static_cast<uint64_t>(std::max(step.milliseconds, 0));
        idleSince_ = now_;
        break;
      case Step::Kind::kCheck: {
        // A copy, since a check may add steps to the script while it runs.
        std::function<void()> check = step.check;
        // Steps added here can reallocate script_ and leave the reference step dangling, so
        // nothing may use it after this call. The loop reads the size afresh and goes on to the
        // new steps.
        check();
        break;
      }
    }
  }
  // A busy poll costs a millisecond of virtual time, a waiting one its whole timeout.
  Advance(std::max(timeoutMs, 1));
}

uint64_t HeadlessSession::Millis() {
  return now_;
}

void HeadlessSession::Sleep(int milliseconds) {
  Advance(milliseconds);
}

// A record is written when its tone ends: Tone(440) at 100 ms and Tone(0) at 350 ms give {440,
// 250}. Repeating the same pitch starts a second record.
void HeadlessSession::Tone(int hz) {
  if (currentTone_ != 0) {
    tones_.push_back({currentTone_, static_cast<int>(now_ - toneStart_)});
  }
  currentTone_ = hz;
  toneStart_ = now_;
}

void HeadlessSession::CursorShapeCalled(uint8_t startLine, uint8_t endLine) {
  cursorShapes_.push_back({startLine, endLine});
}

// Clears the results but not the script, so another run replays it from the first step, including
// steps that checks added.
void HeadlessSession::Start() {
  next_ = 0;
  now_ = 0;
  idleSince_ = 0;
  currentTone_ = 0;
  toneStart_ = 0;
  tones_.clear();
  cursorShapes_.clear();
  finalScreen_.clear();
  running_ = true;
}

void HeadlessSession::Stop(int /*exitCode*/) {
  // A tone still sounding has no record yet; silence closes it.
  if (currentTone_ != 0) Tone(0);
  const uint8_t* screen = DisplayedScreen();
  finalScreen_.assign(screen, screen + kScreenBytes);
  running_ = false;
}

// The live screen while the program runs, the copy made by Stop afterwards. Before a first run
// there is no copy, so the live screen serves.
const uint8_t* HeadlessSession::ShownScreen() const {
  if (!running_ && finalScreen_.size() == kScreenBytes) return finalScreen_.data();
  return DisplayedScreen();
}

std::string HeadlessSession::Row(int row) const {
  std::string text;
  if (row < 1 || row > kScreenRows) return text;
  const uint8_t* cells = ShownScreen() + (row - 1) * kRowBytes;
  for (int column = 0; column < kScreenColumns; ++column) text += Cp437ToUtf8(cells[column * 2]);
  return text;
}

std::string HeadlessSession::Screen() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += Row(row) + "\n";
  return text;
}

// Each cell is a character byte followed by its attribute byte: column 3 of row 2 is at kRowBytes
// + 4, its attribute at kRowBytes + 5. A position off the screen gives 0, just as a cell holding 0
// does.
uint8_t HeadlessSession::CharAt(int column, int row) const {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return 0;
  return ShownScreen()[(row - 1) * kRowBytes + (column - 1) * 2];
}

uint8_t HeadlessSession::AttrAt(int column, int row) const {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return 0;
  return ShownScreen()[(row - 1) * kRowBytes + (column - 1) * 2 + 1];
}

std::string HeadlessSession::Attributes() const {
  std::string text;
  const uint8_t* screen = ShownScreen();
  char hex[4];
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      std::snprintf(hex, sizeof hex, "%02X", screen[row * kRowBytes + column * 2 + 1]);
      if (column > 0) text += ' ';
      text += hex;
    }
    text += '\n';
  }
  return text;
}

}  // namespace pc
