// The configuration file's reader: sections, comments and the [autoexec] lines, and the
// joining of the sections of layered files.
#include "platform/files/dosbox_conf.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace pc {
namespace {

// Turns a configuration text into its autoexec commands and merges those of several files.
// ReadDosboxConf loads a regular file of bounded size and hands its text to ParseDosboxConf, which
// walks it line by line and remembers the current section. LayeredAutoexec then joins the parsed
// results in the order given; its output points into them, so they must outlive it.
constexpr std::string_view kBlanks = " \t\r\n\v\f";

// Returns a view into the caller's text, not a copy. A carriage return is a blank, so CR LF line
// ends need no other handling.
std::string_view Trimmed(std::string_view text) {
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(kBlanks);
  return text.substr(start, end - start + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The longest configuration anyone writes is a few hundred lines; a file far past that is
// no configuration (a disk image named by mistake) and is not read whole.
constexpr std::size_t kLongestConf = 4 << 20;

}  // namespace

DosboxConf ParseDosboxConf(std::string path, std::string_view text) {
  DosboxConf conf;
  conf.path = std::move(path);
  std::string section;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before comments and empty lines are skipped, so the number stays the line's place in
    // the file.
    ++number;
    const std::string_view line = Trimmed(raw);
    if (line.empty() || line.front() == '#' || line.front() == '%') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // Without a "]" the rest of the line is the name; text after a "]" is ignored.
      section = std::string(Trimmed(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
      if (SameIgnoringCase(section, "autoexec")) conf.hasAutoexec = true;
      continue;
    }
    if (SameIgnoringCase(section, "autoexec")) {
      conf.autoexec.push_back({number, std::string(line)});
    } else if (SameIgnoringCase(section, "dosbox")) {
      const std::size_t equals = line.find('=');
      if (equals != std::string_view::npos &&
          SameIgnoringCase(Trimmed(line.substr(0, equals)), "autoexec_section")) {
        // A later setting in the file replaces an earlier one; lower case lets LayeredAutoexec
        // compare it exactly.
        conf.autoexecSection = std::string(Trimmed(line.substr(equals + 1)));
        for (char& c : conf.autoexecSection)
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
    }
  }
  return conf;
}

bool ReadDosboxConf(const std::string& path, DosboxConf* conf, int* hostError) {
  // O_NONBLOCK lets the open of a FIFO return at once, so that the type check below can refuse it.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *hostError = errno;
    return false;
  }
  // Only a regular file: a FIFO or a device would keep the program waiting.
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *hostError = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    return false;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Tested before each append, so text grows at most one buffer past the limit.
    if (got < 0 || text.size() > kLongestConf) {
      *hostError = got < 0 ? errno : EFBIG;
      close(fd);
      return false;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  *conf = ParseDosboxConf(path, text);
  return true;
}

std::vector<LayeredLine> LayeredAutoexec(const std::vector<DosboxConf>& layers) {
  bool overwrite = false;
  for (const DosboxConf& conf : layers)
    if (!conf.autoexecSection.empty()) overwrite = conf.autoexecSection == "overwrite";
  std::vector<LayeredLine> lines;
  for (const DosboxConf& conf : layers) {
    // A later heading drops the earlier files' lines even with no commands below it, while a file
    // without one leaves them: with headings in files 1 and 2 of 3, file 2's lines remain.
    if (overwrite && conf.hasAutoexec) lines.clear();
    for (const AutoexecLine& line : conf.autoexec) lines.push_back({&conf, &line});
  }
  return lines;
}

}  // namespace pc
