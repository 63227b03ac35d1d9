// The converter's file name rules.
#include "torvane/file_name.h"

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

namespace {

// The length of the UTF-8 character that starts at name[i]; 0 when none does.
std::size_t Utf8Length(std::string_view name, std::size_t i) {
  const auto lead = static_cast<unsigned char>(name[i]);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || i + length > name.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return 0;
  return length;
}

// A control as the caret notation writes it: "^" and the character 40h above it, "^?" for
// 7Fh; a C1 control (80h-9Fh) as "M-" and the caret form of the control 80h below it.
void AppendControl(unsigned char code, std::string& shown) {
  if (code >= 0x80) {
    shown += "M-";
    code = static_cast<unsigned char>(code - 0x80);
  }
  shown += '^';
  shown += code == 0x7F ? '?' : static_cast<char>(code + 0x40);
}

}  // namespace

std::string ShownName(std::string_view name) {
  constexpr unsigned char kDelete = 0x7F, kLastC1 = 0x9F, kC1Lead = 0xC2;
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    const auto code = static_cast<unsigned char>(name[i]);
    const std::size_t length = code >= 0x80 ? Utf8Length(name, i) : 1;
    if (code < 0x20 || code == kDelete || (length == 0 && code <= kLastC1)) {
      AppendControl(code, shown);  // a C0 control, or a C1 control byte of its own
      ++i;
    } else if (length == 2 && code == kC1Lead &&
               static_cast<unsigned char>(name[i + 1]) <= kLastC1) {
      AppendControl(static_cast<unsigned char>(name[i + 1]), shown);  // U+0080-U+009F
      i += 2;
    } else {
      const std::size_t take = length == 0 ? 1 : length;
      shown += name.substr(i, take);
      i += take;
    }
  }
  return shown;
}

bool EndsInDirectoryMark(std::string_view name) {
  if (name.empty()) return false;
  char last = name.back();
  return last == ':' || last == '\\' || last == '/';
}

}  // namespace torvane
