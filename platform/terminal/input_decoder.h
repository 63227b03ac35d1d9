// Host terminal input as PC keyboard events: the key sequences of xterm-compatible
// terminals, the Linux console, rxvt, tmux and screen, the kitty keyboard protocol's
// press/release reports, UTF-8 text, bracketed paste, and the terminal's answers to our
// queries.
// Pure: bytes in, events out; the frontend posts the events to the keyboard controller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/host_charset.h"

namespace pc::term {

struct InputEvent {
  enum class Kind {
    kScanCodes,         // make and break codes (E0h prefixes included) for PostScanCode
    kCharacter,         // a CP437 character without a key, for PostCharacter
    kKittyFlags,        // the terminal answered the keyboard-protocol query (CSI ? flags u)
    kDeviceAttributes,  // the terminal answered the primary device attributes request
  };
  Kind kind;
  std::vector<uint8_t> codes;  // kScanCodes
  uint8_t character = 0;       // kCharacter
  int value = 0;               // kKittyFlags: the flags reported
  bool operator==(const InputEvent&) const = default;
};

class InputDecoder {
 public:
  // With real events on (the kitty protocol is active with event reporting), each report
  // becomes exactly the make or the break it describes and modifier keys report themselves.
  // Otherwise a key arrives whole: modifier makes, make, break, modifier breaks.
  void SetRealEvents(bool on) { realEvents_ = on; }
  // The charset typed text comes in (UTF-8 unless told). Latin-1: a byte from A0h up is
  // its letter. ASCII: a byte with the eighth bit set is Alt with the key of its other seven
  // (xterm's eightBitInput), unless it starts a whole UTF-8 character (a UTF-8 terminal
  // under an unset locale). Another charset: such bytes are dropped.
  void SetCharset(HostCharset charset) { charset_ = charset; }

  // Decodes what it can; an incomplete sequence stays buffered for the next call.
  void Feed(std::string_view bytes, std::vector<InputEvent>* out);

  // True when bytes wait for the rest of a sequence (a lone Esc looks like the start of
  // one). The caller calls Expire when no more bytes came within the Esc timeout. Inside a
  // paste the start of its end mark waits for the rest however long it takes.
  bool Pending() const { return !buffer_.empty() && !inPaste_; }
  // Between the terminal's paste start and end marks (bracketed paste).
  bool InPaste() const { return inPaste_; }
  // A paste whose end mark never came (the terminal paused too long): what follows are
  // keys again.
  void EndPaste() {
    inPaste_ = false;
    pastedCr_ = false;
  }
  // Takes what is buffered as typed: Esc alone is the Esc key, Esc and one character is
  // that character with Alt; an incomplete longer sequence is dropped.
  void Expire(std::vector<InputEvent>* out);

 private:
  // Decodes one item at the start of buffer_; returns the bytes it used, 0 when incomplete.
  std::size_t DecodeOne(bool final, std::vector<InputEvent>* out);
  // The same inside a paste: text as typed keys, no sequences but the end mark.
  std::size_t DecodePasted(std::vector<InputEvent>* out);
  // A byte above 7Fh at the start of buffer_ outside UTF-8, typed or pasted; returns the
  // bytes used, 0 when a UTF-8 character may still be on its way.
  std::size_t DecodeEightBit(bool final, bool pasted, std::vector<InputEvent>* out);

  std::string buffer_;
  bool realEvents_ = false;
  HostCharset charset_ = HostCharset::kUtf8;
  bool inPaste_ = false;
  bool pastedCr_ = false;  // the last pasted byte was CR: an LF after it ends the same line
};

// Bracketed paste (DECSET 2004): the terminal marks pasted text with these.
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscTimeoutMs = 40;

}  // namespace pc::term
