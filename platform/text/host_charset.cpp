// The terminal's character set from the locale's name (see host_charset.h).
#include "platform/text/host_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace pc::term {
namespace {

// A codeset name as the locale names compare: upper case, without "-" and "_".
std::string Normalised(const char* text, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length && text[i] != '\0'; ++i) {
    const char c = text[i];
    if (c == '-' || c == '_') continue;
    out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return out;
}

struct NamedCharset {
  const char* codeset;  // normalised
  HostCharset charset;
};
constexpr NamedCharset kCodesets[] = {
    {"UTF8", HostCharset::kUtf8},           {"ISO88591", HostCharset::kLatin1},
    {"ISO885911987", HostCharset::kLatin1}, {"LATIN1", HostCharset::kLatin1},
    {"L1", HostCharset::kLatin1},           {"CP1252", HostCharset::kLatin1},
    {"WINDOWS1252", HostCharset::kLatin1},  {"ANSIX3.41968", HostCharset::kAscii},
    {"ASCII", HostCharset::kAscii},         {"USASCII", HostCharset::kAscii},
};

HostCharset CharsetOfCodeset(const std::string& codeset) {
  for (const NamedCharset& n : kCodesets) {
    if (codeset == n.codeset) return n.charset;
  }
  return HostCharset::kOther;
}

}  // namespace

HostCharset CharsetOfLocale(const char* name) {
  if (name == nullptr || *name == '\0' || std::strcmp(name, "C") == 0 ||
      std::strcmp(name, "POSIX") == 0)
    return HostCharset::kAscii;
  const char* dot = std::strchr(name, '.');
  if (dot != nullptr) {
    const char* at = std::strchr(dot, '@');
    return CharsetOfCodeset(Normalised(
        dot + 1, at != nullptr ? static_cast<std::size_t>(at - dot - 1) : std::strlen(dot + 1)));
  }
  // "de_DE" alone: the codeset is the system's choice for that locale (glibc gives most
  // European ones ISO-8859-1), known only when it is installed.
  const locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return HostCharset::kOther;
  const char* codeset = nl_langinfo_l(CODESET, locale);
  const HostCharset charset = codeset != nullptr
                                  ? CharsetOfCodeset(Normalised(codeset, std::strlen(codeset)))
                                  : HostCharset::kOther;
  freelocale(locale);
  return charset;
}

HostCharset CharsetFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return CharsetOfLocale(value);
  }
  return HostCharset::kAscii;
}

}  // namespace pc::term
