// The terminal's bce flag, from its compiled terminfo entry or its TERM family (see
// background_erase.h).
#include "platform/tty/background_erase.h"

#include <cstring>

#include "platform/text/terminfo.h"

namespace pc::term {
namespace {

// Families by the start of TERM, for a host without the terminal's entry.
struct Family {
  const char* prefix;
  bool bce;
};
constexpr Family kFamilies[] = {
    {"screen", false}, {"xterm", true},     {"tmux", true}, {"rxvt", true},  {"st", true},
    {"linux", true},   {"alacritty", true}, {"foot", true}, {"kitty", true}, {"wezterm", true},
    {"konsole", true}, {"gnome", true},     {"vte", true},  {"iterm", true}, {"contour", true},
    {"ghostty", true}, {"mintty", true},
};

bool FamilyErasesInBackground(const char* term) {
  // "screen-bce", "screen.xterm-bce": GNU screen with its bce option on.
  if (std::strstr(term, "-bce") != nullptr) return true;
  for (const Family& f : kFamilies) {
    if (std::strncmp(term, f.prefix, std::strlen(f.prefix)) == 0) return f.bce;
  }
  return false;
}

}  // namespace

std::optional<bool> BackgroundEraseInEntry(std::string_view entry) {
  const std::optional<TerminfoEntry> parsed = ParseTerminfo(entry);
  if (!parsed) return std::nullopt;
  return parsed->Boolean(kBceBoolean);
}

bool TerminalErasesInBackground(const char* term) {
  return TerminalErasesInBackground(term, TerminfoFor(term));
}

bool TerminalErasesInBackground(const char* term, const std::optional<TerminfoEntry>& entry) {
  if (term == nullptr || *term == '\0') return false;
  // tmux's entries inherit screen's lack of bce, yet tmux erases in the background.
  if (entry) return entry->Boolean(kBceBoolean) || std::strncmp(term, "tmux", 4) == 0;
  return FamilyErasesInBackground(term);
}

}  // namespace pc::term
