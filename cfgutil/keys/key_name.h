// Key names: the text the user sees for a key string, one piece per plain byte or per 00h
// and the extended code behind it ("<AltA>", "<CtrlK><F1>", "!").
#pragma once

#include <string>
#include <string_view>

namespace cfg {

// The keyboard's three letter rows, left to right, one space between rows. The Alt+letter
// codes run along these rows (10h is Q, 1Eh is A, 2Ch is Z), so a letter's place in this
// text, counted from 1, follows from its code.
constexpr std::string_view AltLetterRow = "QWERTYUIOP ASDFGHJKL ZXCVBNM";

// The longest name the utility shows.
constexpr std::size_t kMaxKeyNameLength = 255;

// The name of a key string (its bytes, without the length byte): each plain byte by itself
// or as "<Tab>", "<CtrlA>", "<Space>" ...; each 00h with the code behind it as "<" name ">",
// "<?>" for a code no key sends and for a 00h that ends the string with no code behind it.
// The result is cut to kMaxKeyNameLength characters.
std::string KeyName(std::string_view keys);

}  // namespace cfg
