// The converter's file name rules.
#include "torvane/file_name.h"

#include "platform/text/utf8.h"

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
  constexpr char32_t kDelete = 0x7F, kLastC1 = 0x9F;
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t start = i;
    const auto code = static_cast<unsigned char>(name[i]);
    char32_t character = 0;
    if (pc::NextUtf8(name, i, &character)) {
      // A C0 control, 7Fh, or a C1 control in UTF-8 (U+0080-U+009F).
      if (character < 0x20 || (character >= kDelete && character <= kLastC1)) {
        AppendControl(static_cast<unsigned char>(character), shown);
      } else {
        shown += name.substr(start, i - start);
      }
    } else if (code <= kLastC1) {
      AppendControl(code, shown);  // a C1 control byte of its own
    } else {
      shown += name[start];  // no UTF-8 here: the byte as it is (i moved past one byte)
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
