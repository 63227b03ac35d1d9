// Key input shared by the screens: GetKey's upper-cased key in lastKey, the yes/no
// question, and decimal text of numbers.
#include "cfgutil/screen/key_input.h"

#include "cfgutil/screen/screen.h"
#include "platform/console.h"
#include "platform/timer.h"

namespace cfg {

uint8_t lastKey = 0;

namespace {
// Set while the code of the extended key that GetKey just delivered as 0 is still waiting.
bool extendedCodeWaiting = false;
}  // namespace

void GetKey() {
  const char key = pc::ReadKey();
  extendedCodeWaiting = key == 0;
  if (key == kEscKey && pc::KeyPressed()) {
    // An Esc with another key right behind it counts as no key. The whole key behind it
    // is dropped: for an extended key that is its 00h and its scan code, so no stray
    // letter is left for the next read.
    if (pc::ReadKey() == 0) pc::ReadKey();
    lastKey = 0;
    return;
  }
  lastKey = static_cast<uint8_t>(pc::UpCase(key));
}

void GetPlainKey() {
  GetKey();
  // Only the code behind an extended key is read: after an Esc that swallowed the key
  // behind it nothing is waiting, and a read would block.
  if (!extendedCodeWaiting) return;
  pc::ReadKey();
  extendedCodeWaiting = false;
}

void GetYesOrNo(bool beepAfterNoKey) {
  do {
    if (beepAfterNoKey && lastKey == 0) Beep();
    GetPlainKey();
  } while (lastKey != 'Y' && lastKey != 'N');
}

bool AskYesNo(std::string_view question) {
  std::string prompt(question);
  prompt += "? (Y/N) ";
  WriteTilde(prompt);
  ShowCursor();
  GetYesOrNo(false);
  const bool yes = lastKey == 'Y';
  pc::Write(yes ? "Yes" : "No");
  pc::Delay(30);
  return yes;
}

std::string IntToText(int16_t n) {
  return std::to_string(n);
}

}  // namespace cfg
