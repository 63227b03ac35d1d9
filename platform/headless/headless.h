// The virtual PC without a terminal, for tests: a script of keys and hardware events goes
// in; the screen, the tones, the cursor shapes and the exit code come out. Time is virtual,
// so a session runs as fast as the program can.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/frontend.h"
#include "platform/pc/key_codes.h"
#include "platform/pc/program.h"
#include "platform/pc/video.h"

namespace pc {

// Exit code that RunProgram returns when the script ran out while the program was still
// waiting for input (after about ten virtual seconds without input).
constexpr int kScriptSpent = -1000;

struct ToneRecord {
  int hz;            // 0 never appears: silence ends a record
  int milliseconds;  // virtual time between the tone and the silence (or the next tone)
};

class HeadlessSession : public Frontend {
 public:
  HeadlessSession();
  ~HeadlessSession() override;

  // The script, consumed in order as the program polls.
  // Types text as a person would on a US keyboard: each character becomes its key's make and
  // break, with Shift around capitals and symbols; "\r" is Enter, "\x1b" Esc, "\t" Tab,
  // "\b" Backspace, and 01h..1Ah are Ctrl+letter. Characters without a key go in with
  // PostCharacter.
  HeadlessSession& Type(std::string_view text);
  // Presses and releases one key with modifiers (for example {kScanUp, true, kModCtrl}).
  HeadlessSession& Press(KeyPress key);
  // Raw make and break codes, E0h prefixes included, delivered one per poll.
  HeadlessSession& Scan(std::vector<uint8_t> codes);
  // Lets virtual time pass before the next event.
  HeadlessSession& Wait(int milliseconds);
  // Runs a check when the program reaches this point of the script: every event before it
  // has been delivered and the program polls for more.
  HeadlessSession& Then(std::function<void()> check);

  // Sets the video mode of the power-on state (3 unless set).
  void SetStartupVideoMode(uint8_t mode);
  // Plays a host whose Ctrl+Up arrives as a plain Up (DistinctCtrlArrows false); the keys
  // scripted are delivered as they stand all the same.
  void SetDistinctCtrlArrows(bool distinct) { distinctCtrlArrows_ = distinct; }

  // Runs the program to its end; returns its exit code, or kScriptSpent.
  int Run(const ProgramMain& programMain);

  // What the session showed. Valid during Then checks and after Run.
  std::string Screen() const;      // 25 lines of 80 characters, CP437 as UTF-8, "\n" after each
  std::string Row(int row) const;  // one line (row from 1), trailing blanks kept
  uint8_t CharAt(int column, int row) const;  // from 1
  uint8_t AttrAt(int column, int row) const;  // from 1
  std::string Attributes() const;  // 25 lines of 80 two-digit hex attributes, blank-separated
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  const std::vector<CursorShape>& CursorShapes() const { return cursorShapes_; }

  // Frontend.
  void Poll(int timeoutMs) override;
  uint64_t Millis() override;
  void Sleep(int milliseconds) override;
  void Tone(int hz) override;
  void CursorShapeCalled(uint8_t startLine, uint8_t endLine) override;
  bool DistinctCtrlArrows() override { return distinctCtrlArrows_; }
  void Start() override;
  void Stop(int exitCode) override;

 private:
  struct Step;
  std::vector<Step> script_;
  std::size_t next_ = 0;
  uint64_t now_ = 0;
  uint64_t idleSince_ = 0;
  uint8_t startupMode_ = 3;
  bool distinctCtrlArrows_ = true;
  int currentTone_ = 0;
  uint64_t toneStart_ = 0;
  std::vector<ToneRecord> tones_;
  std::vector<CursorShape> cursorShapes_;
  std::vector<uint8_t> finalScreen_;
  bool running_ = false;

  const uint8_t* ShownScreen() const;
  void Advance(int milliseconds);
};

}  // namespace pc
