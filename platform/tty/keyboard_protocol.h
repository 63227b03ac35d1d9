// Finding out whether the terminal speaks the kitty keyboard protocol: the protocol query
// goes out together with a primary device attributes request (DA1), which every terminal
// answers; a protocol answer that comes before the DA1 answer means yes, the DA1 answer
// alone means no, and neither costs a timeout at start-up.
#pragma once

#include <string_view>

namespace pc::term {

// CSI ? u asks for the protocol's flags, CSI c for the device attributes.
constexpr std::string_view kKeyboardQuery = "\x1b[?u\x1b[c";
// Flags 1 + 2 + 8: disambiguate escape codes, report press, repeat and release, and report
// every key (the modifiers alone included) as an escape code. Pushed on the terminal's
// stack of flags, so that popping puts back whatever the shell had.
constexpr std::string_view kKeyboardPush = "\x1b[>11u";
constexpr std::string_view kKeyboardPop = "\x1b[<u";

class KeyboardProtocol {
 public:
  void QuerySent() {
    asked_ = true;
    awaiting_ = true;
  }
  bool Asked() const { return asked_; }
  // The protocol answered. Returns true when the flags are to be pushed now.
  bool OnProtocolAnswer() {
    if (!awaiting_ || active_) return false;
    active_ = true;
    return true;
  }
  void OnDeviceAttributes() { awaiting_ = false; }
  // The DA1 answer has not come yet; at the end it is drained before the shell sees it.
  bool Awaiting() const { return awaiting_; }
  bool Active() const { return active_; }

 private:
  bool asked_ = false;
  bool awaiting_ = false;
  bool active_ = false;
};

}  // namespace pc::term
