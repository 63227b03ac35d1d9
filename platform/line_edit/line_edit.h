// The one line editor behind the programs' prompts: the keys that build a typed line, each
// prompt's own rules as a record, and a sink that shows what the editing does. The PC's
// console and the converter's standard-output prompt both read their lines through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pc {

// A key as line input sees it.
struct LineKey {
  enum Kind {
    kCharacter,  // character: a typed character, taken if the rules let it in
    kBackspace,  // takes back the last character
    kLeft,       // the left arrow: as Backspace where the rules say so, else nothing
    kEscape,     // takes back the whole line
    kEnter,      // ends the line
    kOther,      // any other key: no place in a line
  };
  Kind kind = kOther;
  char character = 0;
};

// What a prompt takes: the characters from lowest to highest (a byte each), at most
// maxLength of them, and whether Left acts as Backspace.
struct LineRules {
  uint8_t lowest = 0x20;
  uint8_t highest = 0xFF;
  std::size_t maxLength = 255;
  bool leftErases = false;
};

// Where the editing shows: a character taken is echoed, characters taken back are
// unechoed, the last ones first.
class LineEcho {
 public:
  virtual void Echo(char character) = 0;
  virtual void Unecho(std::size_t count) = 0;

 protected:
  ~LineEcho() = default;
};

// Applies one key to the line, showing the change through echo. True when the key ended
// the line (Enter); the line is then complete and nothing was echoed for the Enter.
bool EditLine(std::string& line, LineKey key, const LineRules& rules, LineEcho& echo);

}  // namespace pc
