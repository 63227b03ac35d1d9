// The terminal as the environment names it (see environment.h).
#include "platform/terminal/environment.h"

#include <cstdlib>
#include <cstring>

#include "platform/text/host_charset.h"
#include "platform/text/sgr.h"
#include "platform/text/terminfo.h"
#include "platform/tty/background_erase.h"

namespace pc::term {
namespace {

// Terminals whose TERM starts so send the arrows with Ctrl as CSI 1;5A and 1;5B (xterm's
// modifier parameter). The Linux console, the vt100 family and others send a plain arrow.
constexpr const char* kXtermFamily[] = {
    "xterm", "tmux",    "screen", "rxvt", "alacritty", "foot",    "kitty",   "wezterm",
    "st",    "konsole", "gnome",  "vte",  "iterm",     "contour", "ghostty", "mintty",
};

bool StartsWithAny(const char* term, const auto& names) {
  if (term == nullptr) return false;
  for (const char* name : names)
    if (std::strncmp(term, name, std::strlen(name)) == 0) return true;
  return false;
}

bool InXtermFamily(const char* term) {
  return StartsWithAny(term, kXtermFamily);
}

// Terminals that know no keypad-transmit mode (their terminfo entries have no smkx). The
// Linux console's application keypad sends its codes whatever Num Lock says, so that the
// digits of the keypad would be lost for the cursor keys that Num Lock off gives there.
constexpr const char* kNoKeypadTransmit[] = {"linux"};

// Terminals that take an operating system command they do not know for text: the Linux
// console (which knows only its palette's own ESC ] P and ESC ] R) and the real VTs.
constexpr const char* kNoPaletteQuery[] = {"linux", "vt"};

// The entry's Se, where it is a plain sequence: one with parameters or padding is not taken.
std::string CursorStyleReset(const std::optional<TerminfoEntry>& entry) {
  const std::string* reset = entry ? entry->Extended("Se") : nullptr;
  if (reset == nullptr || reset->empty() || reset->find('%') != std::string::npos ||
      reset->find("$<") != std::string::npos)
    return "";
  return *reset;
}

}  // namespace

RenderOptions OptionsFromEnvironment(const std::optional<TerminfoEntry>& entry) {
  RenderOptions options;
  options.depth = ColourDepthFromEnvironment(entry);
  options.charset = CharsetFromEnvironment();
  options.backgroundErase = TerminalErasesInBackground(std::getenv("TERM"), entry);
  options.cursorShapes = !CursorStyleReset(entry).empty();
  const char* topLeft = std::getenv("PC_SCREEN_TOP_LEFT");
  options.screenAtTopLeft = topLeft != nullptr && *topLeft != '\0';
  return options;
}

TerminalTraits TraitsFromEnvironment(const std::optional<TerminfoEntry>& entry) {
  const char* term = std::getenv("TERM");
  return {InXtermFamily(term), !StartsWithAny(term, kNoKeypadTransmit), CursorStyleReset(entry),
          !StartsWithAny(term, kNoPaletteQuery)};
}

}  // namespace pc::term
