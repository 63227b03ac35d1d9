// Decoded key records as the PC receives them, for tests that state what a host key sends
// in scan codes: each record's codes, a character without a key as 100h + its CP437 code.
#pragma once

#include <string_view>
#include <vector>

#include "platform/terminal/pc_keys.h"
#include "platform/tty/input_decoder.h"

namespace pc::term {

inline void AppendPcCodes(const KeyEvent& event, std::vector<int>* out) {
  const PcKey key = PcKeyOf(event);
  if (!key.isKey && key.character != 0) out->push_back(0x100 + key.character);
  for (uint8_t code : ScanCodesOf(event, key).codes) out->push_back(code);
}

// Every key among the events in PC terms; the device attributes answer as -1 when asked.
inline std::vector<int> PcCodes(const std::vector<InputEvent>& events, bool answers = false) {
  std::vector<int> codes;
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::kKey) AppendPcCodes(e.key, &codes);
    if (answers && e.kind == InputEvent::Kind::kDeviceAttributes) codes.push_back(-1);
  }
  return codes;
}

}  // namespace pc::term
