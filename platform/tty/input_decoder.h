// Host terminal input as key records: the key sequences of xterm-compatible terminals, the
// Linux console, rxvt, tmux and screen, the kitty keyboard protocol's press/release
// reports, UTF-8 text, bracketed paste, and the terminal's answers to our queries.
// Pure: bytes in, events out; the frontend makes of a record what its receiver takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/host_charset.h"
#include "platform/tty/key_event.h"

namespace pc::term {

struct InputEvent {
  enum class Kind {
    kKey,               // a key typed, pressed or released
    kKittyFlags,        // the terminal answered the keyboard-protocol query (CSI ? flags u)
    kDeviceAttributes,  // the terminal answered the primary device attributes request
    kModeReport,        // the terminal answered a DEC private mode request (DECRPM)
    kPaletteReport,     // the terminal gave a colour of its palette (OSC 4): `value` is
                        // its index
  };
  Kind kind;
  KeyEvent key;     // kKey
  int value = 0;    // kKittyFlags: the flags reported; kModeReport: the mode
  int setting = 0;  // kModeReport: 0 unknown, 1 set, 2 reset, 3 always set, 4 always reset
  bool operator==(const InputEvent&) const = default;
};

class InputDecoder {
 public:
  // With real events on (the kitty protocol is active with event reporting), each report
  // becomes the press or the release it describes and modifier keys report themselves.
  // Otherwise a key arrives whole, with the modifiers held around it.
  void SetRealEvents(bool on) { realEvents_ = on; }
  // The charset typed text comes in (UTF-8 unless told). Latin-1: a byte from A0h up is
  // its letter. ASCII: a byte with the eighth bit set is Alt with the key of its other seven
  // (xterm's eightBitInput), unless it starts a whole UTF-8 character (a UTF-8 terminal
  // under an unset locale). Another charset: such bytes are dropped.
  void SetCharset(HostCharset charset) { charset_ = charset; }
  // The palette query went out and its answer may come (until the device attributes
  // answer, which comes after it): ESC ] 4 ; ... is taken as that answer, not as Alt+].
  void SetPaletteAnswerDue(bool due) { paletteAnswerDue_ = due; }

  // Decodes what it can; an incomplete sequence stays buffered for the next call.
  void Feed(std::string_view bytes, std::vector<InputEvent>* out);

  // True when bytes wait for the rest of a sequence (a lone Esc looks like the start of
  // one). The caller calls Expire when no more bytes came within PendingTimeoutMs. Inside a
  // paste the start of its end mark waits for the rest however long it takes.
  bool Pending() const { return !buffer_.empty() && !inPaste_; }
  // How long what is pending may wait for its rest: a lone Esc (or two) briefly, since it
  // may be the Esc key; a sequence once begun (Esc and "[" or "O", a UTF-8 character's
  // first bytes) much longer, since a person never types its parts and a slow link splits
  // it where it likes.
  int PendingTimeoutMs() const;
  // Between the terminal's paste start and end marks (bracketed paste).
  bool InPaste() const { return inPaste_; }
  // The terminal's paste has not ended: between its marks, or cut off by CutPaste and its
  // end mark still to come. Its rest is not the shell's input.
  bool PasteOpen() const { return inPaste_ || pasteCut_; }
  // A paste whose end mark never came (the terminal paused too long): what follows are
  // keys again.
  void EndPaste() {
    inPaste_ = false;
    pasteCut_ = false;
    pastedCr_ = false;
  }
  // A paste that went on too long (a start mark whose end never comes, with keys typed
  // after it): what follows are keys again, and its end mark, should it come, is dropped.
  void CutPaste() {
    inPaste_ = false;
    pasteCut_ = true;
    pastedCr_ = false;
  }
  // Forgets what is buffered and an open paste: the bytes that were still to come were
  // dropped (typed while the program was stopped).
  void Discard() {
    buffer_.clear();
    EndPaste();
  }
  // Takes what is buffered as typed: Esc alone is the Esc key, Esc and one character is
  // that character with Alt; an incomplete longer sequence is dropped.
  void Expire(std::vector<InputEvent>* out);

 private:
  // Decodes one item at buffer_'s first byte not yet taken; returns the bytes it used, 0
  // when incomplete.
  std::size_t DecodeOne(bool final, std::vector<InputEvent>* out);
  // The same inside a paste: text as typed keys, no sequences but the end mark.
  std::size_t DecodePasted(bool final, std::vector<InputEvent>* out);
  // The palette answer at the start of s: the bytes it used (0: more may come), or empty
  // when the bytes are no such answer.
  std::optional<std::size_t> DecodePaletteAnswer(std::string_view s, bool final,
                                                 std::vector<InputEvent>* out);
  // The text part of it: a line end, a Tab, a character.
  std::size_t DecodePastedText(bool final, std::vector<InputEvent>* out);
  // A byte above 7Fh at the start of buffer_ outside UTF-8, typed or pasted; returns the
  // bytes used, 0 when a UTF-8 character may still be on its way.
  std::size_t DecodeEightBit(bool final, bool pasted, std::vector<InputEvent>* out);

  std::string buffer_;
  std::size_t taken_ = 0;  // bytes at the start of buffer_ already decoded (within Feed)
  bool realEvents_ = false;
  HostCharset charset_ = HostCharset::kUtf8;
  bool inPaste_ = false;
  bool pasteCut_ = false;  // CutPaste ended the paste; its end mark may still come
  std::size_t pastedBytes_ = 0;
  bool pastedCr_ = false;          // the last pasted byte was CR: an LF after it ends the same line
  uint32_t pastes_ = 0;            // the pastes begun so far; the number of the one open
  bool paletteAnswerDue_ = false;  // SetPaletteAnswerDue
};

// Bracketed paste (DECSET 2004): while it is on, the terminal marks pasted text with these.
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// How long a lone Esc waits for the rest of a sequence, and a sequence once begun for its
// end.
constexpr int kEscTimeoutMs = 40;
constexpr int kSequenceTimeoutMs = 1000;
// A paste longer than this is cut off (CutPaste): no real paste into a prompt comes near.
constexpr std::size_t kPasteLongestBytes = 1u << 20;
// A paste that sends nothing for this long while we wait for it has lost its end mark
// (EndPaste).
constexpr int kPasteSilenceMs = 1000;

}  // namespace pc::term
