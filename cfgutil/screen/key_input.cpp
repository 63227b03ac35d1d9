// Key input shared by the screens: GetKey's upper-cased key in lastKey, the yes/no
// question, and decimal text of numbers.
#include "cfgutil/screen/key_input.h"

#include "cfgutil/screen/screen.h"
#include "platform/pc/console.h"
#include "platform/pc/timer.h"

namespace cfg {

// Its start value stands in ResetKeyInput, which runs once as the program loads.
uint8_t lastKey;

namespace {
// Set while the code of the extended key that GetKey just delivered as 0 still waits.
bool extendedCodeWaiting;

// After GetKey delivered an extended key as 0, reads the code waiting behind it and drops
// it, for prompts where only a plain key is an answer: Shift-F6 is 59h "Y" and Alt-F7 6Eh
// "n", but neither is a yes or a no. Does nothing after any other key.
void DropExtendedCode() {
  if (!extendedCodeWaiting) return;
  pc::ReadKey();
  extendedCodeWaiting = false;
}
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
  DropExtendedCode();
}

void GetYesOrNo(bool beepAfterExtendedKey) {
  // An extended key that ended the screen before counts like one pressed here.
  bool beepBeforeRead = beepAfterExtendedKey && lastKey == 0;
  do {
    if (beepBeforeRead) Beep();
    GetPlainKey();
    beepBeforeRead = beepAfterExtendedKey && lastKey == 0;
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

void ResetKeyInput() {
  lastKey = kEnterKey;
  extendedCodeWaiting = false;
}

namespace {
[[maybe_unused]] const bool keyInputAtStart = (ResetKeyInput(), true);
}  // namespace

}  // namespace cfg
