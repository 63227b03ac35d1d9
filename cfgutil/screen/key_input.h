// Key input and prompts shared by the screens: one upper-cased key into lastKey, the
// yes/no question, and numbers as decimal text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cfg {

// What Enter and Esc read as.
constexpr char kEnterKey = 0x0D;
constexpr char kEscKey = 0x1B;

// The key last delivered by GetKey: upper case; 0 for an extended key (whose scan code the
// next GetKey delivers as a character) and for an Esc with another key right behind it.
// Enter (not 0) before the key reader first delivers a key, so a question asked before any
// key was read does not take the start for an extended key.
extern uint8_t lastKey;

// Reads one key into lastKey. The upper-casing applies to an extended key's code as well,
// when the next GetKey delivers it as a character: Ctrl+Left (73h "s") reads as 53h, the
// code of Del, and Alt+F4 (6Bh) as 4Bh, the code of Left. A screen that tells extended
// keys apart by their code reads the code itself with pc::ReadKey after the 0, as the key
// capture must.
void GetKey();
// GetKey for prompts where only a plain key is an answer: after an extended key (lastKey 0)
// its code is read and dropped, so Shift-F6 (59h "Y") or Alt-F7 (6Eh "n") answers nothing
// and Alt-] (1Bh) is no Esc.
void GetPlainKey();
// Reads keys with GetKey until lastKey is "Y" or "N"; an extended key is no answer, and
// its code is dropped. With beepAfterExtendedKey, each extended key read here (and each
// Esc with a key behind it) is answered by Beep before the next read, and so is a 0 that
// an earlier screen left in lastKey, before the first read; other keys pass in silence.
void GetYesOrNo(bool beepAfterExtendedKey);
// Writes question + "? (Y/N) ", takes only Y or N, answers "Yes" or "No" (no line end);
// true for Y. lastKey is left at "Y" or "N".
bool AskYesNo(std::string_view question);
std::string IntToText(int16_t n);

// Puts a fresh key reader in place (for ResetScreenLibrary).
void ResetKeyInput();

}  // namespace cfg
