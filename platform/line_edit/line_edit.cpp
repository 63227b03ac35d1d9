// The line editor (see line_edit.h): the keys' effects on the typed line.
#include "platform/line_edit/line_edit.h"

namespace pc {

// Edits only at the end of the line, pairing each change with an Echo or Unecho so the display
// keeps step; a refused key changes neither.
bool EditLine(std::string& line, LineKey key, const LineRules& rules, LineEcho& echo) {
  switch (key.kind) {
    case LineKey::kCharacter: {
      // Where char is signed, E1h would otherwise compare as -31 and fall below lowest.
      const auto code = static_cast<uint8_t>(key.character);
      if (code < rules.lowest || code > rules.highest || line.size() >= rules.maxLength) break;
      line += key.character;
      echo.Echo(key.character);
      break;
    }
    case LineKey::kLeft:
      if (!rules.leftErases) break;
      [[fallthrough]];
    case LineKey::kBackspace:
      if (line.empty()) break;
      line.pop_back();
      echo.Unecho(1);
      break;
    case LineKey::kEscape:
      // Must precede clear(), which would make the count 0.
      if (!line.empty()) echo.Unecho(line.size());
      line.clear();
      break;
    case LineKey::kEnter:
      return true;
    case LineKey::kOther:
      break;
  }
  return false;
}

}  // namespace pc
