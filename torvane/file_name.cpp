// The converter's file name rules.
#include "torvane/file_name.h"

#include <algorithm>

namespace torvane {

std::string CommandTailFrom(const std::vector<std::string>& names) {
  std::string tail;
  for (const std::string& name : names) {
    if (&name != &names.front()) tail += ' ';
    tail += name;
  }
  std::size_t first = tail.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : tail.substr(first);
}

NamesReading ReadNames(const std::vector<std::string>& names,
                       const std::function<bool(const std::string&)>& findsAFile) {
  NamesReading reading;
  if (names.size() < 2) return reading;
  const bool eachFindsAFile = std::all_of(names.begin(), names.end(), findsAFile);
  const bool tailFindsAFile = findsAFile(CommandTailFrom(names));
  reading.oneName = !eachFindsAFile && tailFindsAFile;
  reading.tailFindsAFileToo = eachFindsAFile && tailFindsAFile;
  return reading;
}

std::string FirstField(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

std::string QuotedForShell(std::string_view name) {
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string ShownFileName(std::string_view name) {
  return name.empty() ? "\"\"" : ShownName(name);
}

bool EndsInDirectoryMark(std::string_view name) {
  if (name.empty()) return false;
  char last = name.back();
  return last == ':' || last == '\\' || last == '/';
}

}  // namespace torvane
