// Runs build/torvane (or the other program, build/cfgutil) as a child process in a scratch
// directory, with standard input and output on pipes or on a pseudo-terminal, so that
// tests see whole transcripts and exit statuses.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace torvane_test {

// What the transcripts share: the banner and prompt shown when no file is named, a captured
// screen with its escapes written as caret pairs, and that capture converted.
inline const std::string kBanner =
    "\nTORVANE.EXE - version 1.00\n\nEnter path and filename to convert: ";
inline const std::string kCapture = "^[[0;1;33mHi^[[0m\r\n";
inline const std::string kConverted = "\x1b[0;1;33mHi\x1b[0m\r\n";

// What a SAUCE record says of its picture beyond its size: the data and file type (1 and 1
// for an ANSI picture), its width in characters (TInfo1) and its flags (bit 0: iCE colours).
struct SauceFields {
  uint8_t dataType = 0;
  uint8_t fileType = 0;
  uint16_t width = 0;
  uint8_t flags = 0;
};

// An ANSI picture's record with its width and, when asked, iCE colours.
inline SauceFields AnsiPicture(uint16_t width, bool ice = false) {
  return {1, 1, width, static_cast<uint8_t>(ice ? 1 : 0)};
}

// A SAUCE record as ANSI artists append it: "SAUCE00", title, author, group and date
// (blanks here), the picture's size at offset 90, little-endian, then the fields (zeros by
// default): data type at 94, file type at 95, TInfo1 at 96, the flags at 105.
inline std::string Sauce(std::size_t fileSize, SauceFields fields = {}) {
  std::string record = "SAUCE00" + std::string(83, ' ');
  for (int i = 0; i < 4; ++i) record += static_cast<char>((fileSize >> (8 * i)) & 0xFF);
  record += std::string(128 - 94, '\0');
  record[94] = static_cast<char>(fields.dataType);
  record[95] = static_cast<char>(fields.fileType);
  record[96] = static_cast<char>(fields.width & 0xFF);
  record[97] = static_cast<char>(fields.width >> 8);
  record[105] = static_cast<char>(fields.flags);
  return record;
}

// A fresh directory under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  std::vector<std::string> Names() const;  // sorted, hidden ones included

 private:
  test_support::TempDir dir_;
  std::string path_;
};

struct ChildOptions {
  const char* program = "torvane";  // in the build directory
  bool pseudoTerminal = false;
  // Pipes only: the output pipe starts full, so that the child's first write waits until
  // the test reads. Whatever the child did before that write is done and holds still.
  bool outputHeld = false;
  // Pipes only: standard error on a pipe of its own (errors()), not mixed into output().
  bool errorsApart = false;
  long fileSizeLimit = -1;     // RLIMIT_FSIZE in bytes for the child, -1 for none
  unsigned short columns = 0;  // the pseudo-terminal's width; 0 for one that does not say
  // Variables set for the child on top of the test's own environment; a null value unsets
  // the variable.
  std::vector<std::pair<const char*, const char*>> environment = {};
};

// Pipes with standard error apart from standard output.
inline ChildOptions ErrorsApart() {
  ChildOptions options;
  options.errorsApart = true;
  return options;
}

class TorvaneProcess {
 public:
  // Starts build/torvane in directory with the given arguments after the program name,
  // with HOME (and XDG_CONFIG_HOME below it) set to that directory.
  TorvaneProcess(const std::string& directory, const std::vector<std::string>& arguments,
                 ChildOptions options = {});
  ~TorvaneProcess();
  TorvaneProcess(const TorvaneProcess&) = delete;
  TorvaneProcess& operator=(const TorvaneProcess&) = delete;

  void Send(const std::string& bytes);
  // Pipes only: sends the bytes while reading the output, so that a child that writes as
  // it reads never waits on a full output pipe.
  void SendReadingOutput(const std::string& bytes);
  // Pipes only: waits until the child has read everything sent so far; false after a few
  // seconds. What is sent next cannot come in the same read.
  bool WaitUntilInputTaken();
  void CloseInput();  // pipes only
  // Reads output until it contains needle; false after a few seconds without it.
  bool WaitFor(const std::string& needle);
  // Waits until the child holds the file at path open; false after a few seconds.
  bool WaitUntilOpen(const std::string& path) const;
  // The terminal settings of the pseudo-terminal as the child sees them.
  termios TerminalSettings() const;
  void SetTerminalSettings(const termios& settings);
  pid_t pid() const { return pid_; }

  // Ends the input, collects all output and the exit status (-1 when killed by a signal).
  int Finish();
  // After Finish: the signal the child died of, 0 when it exited.
  int endSignal() const { return endSignal_; }
  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  // While the child runs: its peak resident memory since it started the program, in KiB;
  // -1 when it cannot be read.
  long PeakMemoryKb() const;

 private:
  bool ReadSome(int timeoutMs);
  void ReadErrors();

  pid_t pid_ = -1;
  int input_ = -1;      // to the child's standard input (the pty master on a terminal)
  int output_fd_ = -1;  // from its standard output
  int slave_ = -1;      // kept open so the terminal settings outlive the child
  int errors_fd_ = -1;  // with errorsApart: from its standard error
  bool terminal_ = false;
  int endSignal_ = 0;
  std::size_t heldBytes_ = 0;  // the filler of a held output, not part of the output
  std::string output_;
  std::string errors_;
};

// Runs torvane to its end on stdinBytes (standard input from a file) and gives the whole
// standard output, after "exit status N: " when the status N is not 0.
std::string RunTorvane(const ScratchDir& dir, const std::vector<std::string>& arguments,
                       const std::string& stdinBytes, ChildOptions options = {});

}  // namespace torvane_test
