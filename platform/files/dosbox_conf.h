// A DOSBox configuration file, read for what names its drives: the lines of its [autoexec]
// section, numbered as they stand in the file, and the setting that says how the sections
// of several layered files are put together.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct AutoexecLine {
  int number = 0;    // the line's number in its file, from 1
  std::string text;  // without its leading and trailing blanks
};

struct DosboxConf {
  std::string path;                    // the file, as it was named
  std::vector<AutoexecLine> autoexec;  // in the order the emulator runs them
  bool hasAutoexec = false;            // an [autoexec] heading stands in it, even an empty one
  // DOSBox Staging's "autoexec_section" of [dosbox]: "join" (its default) runs the
  // sections of all layered files one after the other, "overwrite" only the last file's.
  // Empty where the file does not set it.
  std::string autoexecSection;
};

// Reads the file at path; false with the host's error number when it cannot be read.
bool ReadDosboxConf(const std::string& path, DosboxConf* conf, int* hostError);

// The same for a file's text. As the emulators read their files: a line's blanks around
// it are dropped, an empty line and one that starts with "#" or "%" are comments, a line
// "[name]" starts a section (names without regard to case), and every other line of the
// [autoexec] section is a command.
DosboxConf ParseDosboxConf(std::string path, std::string_view text);

// The autoexec lines of files layered as the emulator's -conf layers them, later over
// earlier: every file's section in turn, or only the last section where the last file that
// sets "autoexec_section" says "overwrite". Each line keeps the file it came from.
struct LayeredLine {
  const DosboxConf* conf = nullptr;
  const AutoexecLine* line = nullptr;
};
std::vector<LayeredLine> LayeredAutoexec(const std::vector<DosboxConf>& layers);

}  // namespace pc
