// Caret notation for the control bytes of host text, UTF-8 letters left as they are.
#include "platform/text/shown_name.h"

#include "platform/text/utf8.h"

namespace pc {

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
    if (NextUtf8(name, i, &character)) {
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

}  // namespace pc
