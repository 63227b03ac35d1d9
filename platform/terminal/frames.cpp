// The terminal frontend's output: the terminal's size and the too-small notice, the blink
// phase, a frame of what changed on the displayed screen as the view shows it, one at a
// time, and the bell.
#include <sys/ioctl.h>

#include <array>
#include <string>

#include "platform/pc/video.h"
#include "platform/terminal/terminal_frontend.h"
#include "platform/terminal/view.h"

namespace pc::term {
namespace {

// The two tones of an error beep come closer than this; they make one bell.
constexpr int kBellSpacingMs = 100;
// The view needs this much of the terminal (kFewestColumns, kFewestRows).
constexpr const char kTooSmallNotice[] = "Please enlarge the terminal to 80 x 24.";

}  // namespace

bool TerminalFrontend::CheckSize() {
  const int columnsBefore = columns_, rowsBefore = rows_;
  winsize size{};
  if (ioctl(out_.Fd(), TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  } else {
    columns_ = kScreenColumns;  // a terminal that does not say is taken to be big enough
    rows_ = kScreenRows;
  }
  const bool tooSmall = !ViewFits(columns_, rows_);
  if (tooSmall && !tooSmall_) {
    std::string notice = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    notice += kTooSmallNotice;
    out_.Send(notice);
  }
  tooSmall_ = tooSmall;
  if (columns_ == columnsBefore && rows_ == rowsBefore) return false;
  renderer_.Invalidate();
  return true;
}

bool TerminalFrontend::BlinkHidden() {
  return (Millis() / kBlinkHalfPeriodMs) % 2 == 1;
}

void TerminalFrontend::Render() {
  if (tooSmall_ || out_.Gone()) return;
  const uint8_t* screen = DisplayedScreen();
  if (screen == nullptr) return;
  if (out_.Stalled()) {
    // Nothing reaches a terminal that does not read; once it reads again, it gets the
    // whole screen.
    if (!out_.ReadsAgain()) return;
    renderer_.Invalidate();
  }
  // One frame at a time: while the last one is still going out, the changes wait (and
  // join the next frame) rather than pile up behind it.
  if (!out_.Flush()) {
    frameOwed_ = true;
    lastFrame_ = Millis();  // a busy program tries again at the frame rate, not at once
    return;
  }
  frameOwed_ = false;
  // Mode 7 may be set (or left) while the program runs.
  const bool monochrome = VideoMode() == kMonoTextMode;
  if (monochrome != options_.monochrome) {
    options_.monochrome = monochrome;
    renderer_.SetOptions(options_);
  }
  blinkHidden_ = BlinkHidden();
  const ViewFrame view = view_.Place(PcViewInput(), columns_, rows_, options_.screenAtTopLeft);
  std::array<uint8_t, kScreenBytes> shown;
  View::Compose(screen, view, &shown);
  renderer_.SetPlacement(view.placement);
  std::string frame;
  if (synchronizedOutput_) frame = kFrameBegin;
  const std::size_t begun = frame.size();
  renderer_.Frame(shown.data(), view.cursor, blinkHidden_, &frame);
  if (frame.size() == begun) frame.clear();  // nothing changed: nothing to wrap
  if (!frame.empty() && synchronizedOutput_) frame += kFrameEnd;
  out_.Send(frame);
  lastFrame_ = Millis();
  framed_ = true;
}

void TerminalFrontend::Tone(int hz) {
  if (hz > 0 && toneHz_ == 0) {
    const uint64_t now = Millis();
    if (!belled_ || now - lastBell_ >= kBellSpacingMs) {
      out_.Send("\a");
      lastBell_ = now;
      belled_ = true;
    }
  }
  toneHz_ = hz;
}

}  // namespace pc::term
