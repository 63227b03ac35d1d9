// Finding out whether the terminal speaks the kitty keyboard protocol: the protocol query
// goes out together with a primary device attributes request (DA1), which every terminal
// answers; a protocol answer that comes before the DA1 answer means yes, the DA1 answer
// alone means no, and neither costs a timeout at start-up. At the end, an answer still on
// its way is awaited only as long as the terminal's pace says it may come.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace pc::term {

// CSI ? u asks for the protocol's flags, CSI ? 2026 $ p whether the terminal has
// synchronized output (a frame drawn at once, never torn on a slow link), CSI c for the
// device attributes, which come last: every answer is in once that one is.
constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr int kSynchronizedOutputMode = 2026;
// Where nothing says the terminal has more than 16 colours, it is asked for colour 255 of
// its palette (OSC 4), ahead of the other queries: one that answers has 256 (Debian's xterm
// says TERM=xterm, whose entry has 8).
constexpr std::string_view kPaletteQuery = "\x1b]4;255;?\x1b\\";
constexpr int kLastOf256Colours = 255;
// A frame between these is shown whole.
constexpr std::string_view kFrameBegin = "\x1b[?2026h";
constexpr std::string_view kFrameEnd = "\x1b[?2026l";
// Flags 1 + 2 + 8: disambiguate escape codes, report press, repeat and release, and report
// every key (the modifiers alone included) as an escape code. Pushed on the terminal's
// stack of flags, so that popping puts back whatever the shell had.
constexpr std::string_view kKeyboardPush = "\x1b[>11u";
constexpr std::string_view kKeyboardPop = "\x1b[<u";

// How long after the device attributes request an answer may still come: a slow link
// takes a few hundred ms. A terminal that answered another part of the request sooner
// has shown its pace: its answer is awaited a few times that long (and a little more).
constexpr int kAnswerWaitMs = 1000;
constexpr int kAnswerPaceFactor = 4;
constexpr int kAnswerPaceSlackMs = 20;

// The handshake; the times are the caller's milliseconds.
class KeyboardProtocol {
 public:
  void QuerySent(uint64_t now) {
    asked_ = true;
    awaiting_ = true;
    sentAt_ = now;
  }
  bool Asked() const { return asked_; }
  // The protocol answered. Returns true when the flags are to be pushed now.
  bool OnProtocolAnswer(uint64_t now) {
    NoteAnswer(now);
    if (!awaiting_ || active_) return false;
    active_ = true;
    return true;
  }
  void OnDeviceAttributes(uint64_t now) {
    NoteAnswer(now);
    awaiting_ = false;
  }
  // The DA1 answer has not come yet; at the end it is drained before the shell sees it.
  bool Awaiting() const { return awaiting_; }
  bool Active() const { return active_; }
  // Until when the end waits for the device attributes answer.
  uint64_t AnswerDueBy() const {
    uint64_t window = kAnswerWaitMs;
    if (answerSeen_) {
      window = std::min<uint64_t>(
          window, (firstAnswerAt_ - sentAt_) * kAnswerPaceFactor + kAnswerPaceSlackMs);
    }
    return sentAt_ + window;
  }

 private:
  // The first answer to the queries came: the terminal's pace.
  void NoteAnswer(uint64_t now) {
    if (answerSeen_) return;
    answerSeen_ = true;
    firstAnswerAt_ = now;
  }

  bool asked_ = false;
  bool awaiting_ = false;
  bool active_ = false;
  uint64_t sentAt_ = 0;
  bool answerSeen_ = false;  // the terminal answered a part of the queries
  uint64_t firstAnswerAt_ = 0;
};

}  // namespace pc::term
