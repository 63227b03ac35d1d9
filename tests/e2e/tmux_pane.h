// One built program in a real terminal emulator: a tmux pane (80 x 25 unless asked) on a
// tmux server of its own, in a scratch folder of its own. Keys go in with send-keys, the
// screen comes out with capture-pane; the pane's shell records the terminal settings
// before and after the program, its process id and its exit status. The server, its socket
// and the folder are gone when the pane object is.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

// True when tmux can be run; the tests skip with kNoTmux otherwise.
bool TmuxPresent();
inline constexpr const char* kNoTmux =
    "tmux is not installed: the end-to-end tests need it (apt-get install tmux; "
    "tools/setup --tests installs it as root)";

// Where build/cfgutil, build/torvane and build/make_demo_exe are.
std::string BuildPath(const std::string& program);

class TmuxPane {
 public:
  // Makes the scratch folder and picks a server name no other test uses. Nothing runs yet.
  TmuxPane();
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  const std::string& dir() const { return dir_; }
  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::vector<uint8_t> ReadFile(const std::string& name) const;

  // Starts `program arguments...` in the pane, in the scratch folder, with a UTF-8 locale
  // and the environment's NAME=value settings. The pane is `columns` by `rows`.
  void Start(const std::string& program, const std::vector<std::string>& arguments = {},
             int rows = 25, int columns = 80, const std::vector<std::string>& environment = {});
  // Resizes the pane's window, as a user enlarges a terminal.
  void Resize(int columns, int rows);

  // Runs a tmux command line as a reader of the documentation types it, less its leading
  // "tmux", in a UTF-8 locale on this pane's server from the scratch folder, with bin in
  // front of PATH when given. The session it makes, named session, is then the pane; the
  // exit status and the settings are not recorded.
  void RunTmux(const std::string& arguments, const std::string& session,
               const std::string& bin = "");

  // send-keys: named keys (Enter, Escape, Up, C-c, F1 ...), one per element.
  void Keys(const std::vector<std::string>& keys);
  // send-keys -l: the text as typed characters.
  void Type(const std::string& text);
  // The text pasted as a terminal pastes it (paste-buffer -p: inside the bracketed-paste
  // marks, where the program asked for them).
  void Paste(const std::string& text);

  std::string Size();    // the pane's "columns x rows", as tmux reports them: "80x25"
  // A tmux format expanded for the pane (display-message -p), without its line end:
  // "#{status}" is "off" where the session shows no status line.
  std::string Display(const std::string& format);
  std::string Screen();  // capture-pane, a line a row, trailing blanks dropped by tmux
  std::vector<std::string> Lines();
  // Polls the screen until it holds text (or, for WaitGone, no longer does); false once the
  // pane's time is up.
  bool WaitFor(const std::string& text);
  bool WaitGone(const std::string& text);
  // Polls done until it holds; false once the pane's time is up.
  bool WaitUntil(const std::function<bool()>& done);
  // True once the program has ended and the shell recorded its status.
  bool Ended() const;

  // Waits for the program to end; its exit status as the shell saw it (128 + n after
  // signal n), or -1 when it did not end in time.
  int WaitExit();
  int ProgramPid();  // -1 when not yet known
  // Sends a signal to the program; false when its process id never showed or kill failed.
  bool Signal(int signal);
  // The `stty -g` lines the pane's shell wrote before and after the program.
  std::string SettingsBefore() const;
  std::string SettingsAfter() const;

 private:
  std::string Tmux(const std::string& arguments) const;

  test_support::TempDir temp_{"qv_e2e_"};
  std::string dir_;
  std::string server_;
  std::string target_ = "pane";  // the session of the pane
  std::chrono::steady_clock::time_point deadline_;
};

// The bytes of a file at an offset, read plainly, to check what a save put there.
std::vector<uint8_t> BytesAt(const std::vector<uint8_t>& file, std::size_t offset,
                             std::size_t count);

// Prints one line of what a test checked, so that the run shows it.
void Checked(const std::string& what);

}  // namespace e2e
