// The rules the frontend applies to each key before the PC sees it: the suspend key stops
// the program, a break breaks even while the screen cannot be seen, other keys typed then
// are dropped (the first of a burst rings), and a key the terminal reports whole is held
// down a moment, so that a program polling the shift flags sees it. Pure: records and the
// time in, actions out.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/terminal/pc_keys.h"
#include "platform/tty/key_event.h"

namespace pc::term {

struct KeyAction {
  enum class Kind {
    kScanCodes,  // post `codes` to the keyboard controller, in order
    kCharacter,  // post `character`, a key the US keyboard does not have
    kBreak,      // a break while only the too-small notice shows: the program's to see
    kBell,       // a key dropped while the screen cannot be seen: ring once for a burst
    kSuspend,    // the suspend key: stop; what came after it was typed for the shell
  };
  Kind kind;
  std::vector<uint8_t> codes = {};
  uint8_t character = 0;
  bool operator==(const KeyAction&) const = default;
};

// How long a key that the terminal reported whole stays down: about a typist's press, and
// many of the programs' 5 ms polls of the shift flags.
constexpr int kKeyHoldMs = 50;
// Keys that come closer together than this are one burst: typed while the screen cannot
// be shown, a burst gets one bell.
constexpr int kKeyBurstGapMs = 1000;

class KeyRules {
 public:
  // The terminal's suspend key (none until set).
  void SetSuspendKey(std::optional<KeyEvent> key) { suspendKey_ = key; }

  // What the program's state says about a key: whether its screen shows (not only the
  // too-small notice), and whether it takes Ctrl-C as the break (the suspend key stops it
  // only then; a program that takes Ctrl-C as a key of its own gets Ctrl-Z as one too).
  struct Context {
    uint64_t now;
    bool screenShown;
    bool ctrlCIsBreak;
    bool lineInput = false;  // the program reads a line of text (a name, a path, a number)
  };
  // Appends the actions for one record. After a kSuspend action take no more records of
  // the same read.
  void Take(const KeyEvent& event, const Context& context, std::vector<KeyAction>* out);

  // A whole key's releases wait until ReleaseAt.
  bool Holding() const { return !held_.codes.empty(); }
  uint64_t ReleaseAt() const { return releaseAt_; }
  // Posts the held key's releases now (when due, or before another key or a stop).
  void ReleaseHeld(std::vector<KeyAction>* out);
  // Before a stop: every key the program was given is let go (Ctrl too, which real events
  // report on its own), so that none stays down while the user is away.
  void LetGoAll(std::vector<KeyAction>* out);

  // A Ctrl+Up or Ctrl+Down came whole: the terminal sends them apart from the arrows.
  bool CtrlArrowSeen() const { return ctrlArrowSeen_; }

 private:
  bool IsSuspendKey(const KeyEvent& event, const PcKey& key, bool ctrlCIsBreak) const;
  bool IsBreakKey(const KeyEvent& event, const PcKey& key) const;
  void DropUnseen(bool press, uint64_t now, std::vector<KeyAction>* out);
  // A pasted record: true when it goes on as a typed key. A paste fills a line that is
  // being read with its printable characters up to its first line end, and never ends it;
  // anywhere else (a menu, a question, a key capture) it is no answer. What it cannot give
  // is dropped, with one bell for the paste (none for its control bytes, nor for the line
  // end itself).
  bool TakePasted(const KeyEvent& event, const Context& context, std::vector<KeyAction>* out);

  std::optional<KeyEvent> suspendKey_;
  ScanCodes held_;  // the last whole key, while its releases wait
  uint64_t releaseAt_ = 0;
  int ctrlDown_ = 0;  // real events: the Ctrl keys down (bit 0 left, bit 1 right)
  bool droppedKey_ = false;
  uint64_t lastDroppedAt_ = 0;
  bool ctrlArrowSeen_ = false;
  // The paste whose records come now, whether its first line end came, and its bell.
  uint32_t paste_ = 0;
  bool pasteLineEnded_ = false;
  bool pasteBelled_ = false;
};

}  // namespace pc::term
