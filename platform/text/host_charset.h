// The character set the terminal's bytes are in, as the locale names it: what the frames
// may send for a glyph, and what a typed byte above 7Fh means.
#pragma once

namespace pc::term {

enum class HostCharset {
  kUtf8,
  // ISO-8859-1 (and Windows-1252, the same letters at A0h-FFh): a typed byte from A0h up is
  // its letter; the frames send the letters code page 437 shares with it as such.
  kLatin1,
  // C, POSIX, ASCII: a byte above 7Fh is no character, so it is xterm's Alt (eightBitInput:
  // Alt+key sends the key with the eighth bit set).
  kAscii,
  // Another 8-bit or multibyte set: only ASCII goes out, and typed bytes above 7Fh (letters
  // this program cannot tell) are dropped rather than taken as keys.
  kOther,
};

// The charset of a locale name ("de_DE.ISO-8859-1", "C", "en_US.UTF-8", "fr_FR@euro"): the
// codeset after its ".", or for a name without one what the system's locale of that name
// says (an unknown one is kOther).
HostCharset CharsetOfLocale(const char* name);
// The charset of the locale in effect: the first of LC_ALL, LC_CTYPE and LANG that is set
// and not empty; C when none is.
HostCharset CharsetFromEnvironment();

}  // namespace pc::term
