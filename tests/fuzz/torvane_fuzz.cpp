// libFuzzer target for the converter on arbitrary bytes, each step checked against a model
// of its rule written out here on its own:
// - the load: the file's bytes before the first 1Ah, found by the failure handler's
//   repeated loads (each one byte shorter after an "input past end");
// - the conversion: one left-to-right pass; "^" followed by a byte from 40h to 5Bh is that
//   byte minus 40h, every other byte (a caret before anything else, a caret at the end)
//   stays as it is;
// - the prompt line: blanks, tabs and line feeds skipped, then the text between a leading
//   double quote and the next one (or the rest), otherwise up to the first comma; a name
//   ending in ":", "\" or "/" is no file;
// - the command tail: the arguments (the input split at 00h) joined by single blanks,
//   without its leading blanks;
// - the name as shown: each control byte as a caret and the character 40h above it, 7Fh as
//   "^?", so that nothing of a name reaches the terminal as a control;
// - the tail kept behind the text: the bytes from the first 1Ah on, unchanged but for the
//   FileSize of a SAUCE record at its end (the 128 bytes from "SAUCE00", FileSize at 90,
//   little-endian), lowered by the bytes the conversion removed when it counted that many.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_work_dir.h"
#include "fuzz/torvane_load.h"
#include "platform/files/text_file.h"
#include "torvane/capture_text.h"
#include "torvane/failure_codes.h"
#include "torvane/file_name.h"

namespace {

std::string ModelText(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == 0x1A) break;
    text += c;
  }
  return text;
}

std::string ModelConversion(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
    if (text[i] == '^' && i + 1 < text.size() && next >= '@' && next <= '[') {
      out += static_cast<char>(next - 0x40);
      i += 2;
    } else {
      out += text[i];
      i += 1;
    }
  }
  return out;
}

std::string ModelFirstField(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n')) ++i;
  std::string field;
  if (i < line.size() && line[i] == '"') {
    for (++i; i < line.size() && line[i] != '"'; ++i) field += line[i];
    return field;
  }
  for (; i < line.size() && line[i] != ','; ++i) field += line[i];
  return field;
}

// The caret form of one control code 00h-1Fh or 7Fh.
std::string ModelCaret(unsigned code) {
  return code == 0x7F ? std::string("^?") : std::string{'^', static_cast<char>(code + 0x40)};
}

std::string ModelShownName(std::string_view name) {
  std::string shown;
  std::size_t i = 0;
  while (i < name.size()) {
    const auto code = static_cast<unsigned char>(name[i]);
    // How many bytes a well-formed UTF-8 character from here takes (0: none starts here),
    // by the table of well-formed byte sequences: after E0h the second byte is A0h-BFh (no
    // overlong form), after EDh 80h-9Fh (no surrogate), after F0h 90h-BFh, after F4h 80h-8Fh
    // (nothing past U+10FFFF); every other trailing byte is 80h-BFh.
    std::size_t length = 0;
    if (code >= 0xC2 && code <= 0xDF) length = 2;
    if (code >= 0xE0 && code <= 0xEF) length = 3;
    if (code >= 0xF0 && code <= 0xF4) length = 4;
    if (i + length > name.size()) length = 0;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(name[i + k]);
      unsigned low = 0x80, high = 0xBF;
      if (k == 1 && code == 0xE0) low = 0xA0;
      if (k == 1 && code == 0xED) high = 0x9F;
      if (k == 1 && code == 0xF0) low = 0x90;
      if (k == 1 && code == 0xF4) high = 0x8F;
      if (next < low || next > high) length = 0;
    }
    if (code < 0x20 || code == 0x7F) {
      shown += ModelCaret(code);
      i += 1;
    } else if (code >= 0x80 && code <= 0x9F) {  // never a lead byte: a C1 control
      shown += "M-" + ModelCaret(code - 0x80u);
      i += 1;
    } else if (length == 2 && code == 0xC2 && static_cast<unsigned char>(name[i + 1]) <= 0x9F) {
      shown += "M-" + ModelCaret(static_cast<unsigned char>(name[i + 1]) - 0x80u);
      i += 2;
    } else {
      const std::size_t take = length == 0 ? 1 : length;
      shown.append(name.substr(i, take));
      i += take;
    }
  }
  return shown;
}

std::string ModelTail(std::string_view bytes) {
  const std::size_t end = bytes.find('\x1a');
  return end == std::string_view::npos ? std::string() : std::string(bytes.substr(end));
}

std::string ModelAdjustedTail(std::string tail, std::size_t removed) {
  if (tail.size() < 128 || tail.compare(tail.size() - 128, 7, "SAUCE00") != 0) return tail;
  unsigned char* field = reinterpret_cast<unsigned char*>(tail.data()) + tail.size() - 128 + 90;
  const uint64_t counted = field[0] | field[1] << 8 | field[2] << 16 | uint64_t{field[3]} << 24;
  if (counted < removed) return tail;
  const uint64_t lowered = counted - removed;
  for (int i = 0; i < 4; ++i) field[i] = static_cast<unsigned char>(lowered >> (8 * i));
  return tail;
}

bool ModelNamesNoFile(std::string_view name) {
  return !name.empty() && (name.back() == ':' || name.back() == '\\' || name.back() == '/');
}

std::string ModelCommandTail(const std::vector<std::string>& arguments) {
  std::string tail;
  for (std::size_t i = 0; i < arguments.size(); ++i) tail += (i > 0 ? " " : "") + arguments[i];
  std::size_t start = 0;
  while (start < tail.size() && tail[start] == ' ') ++start;
  return tail.substr(start);
}

const char* const kCapture = "CAPTURE.ANS";

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterFreshWorkDir("qv-torvane-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The prompt line and the name test.
  const std::string field = torvane::FirstField(bytes);
  Check(field == ModelFirstField(bytes));
  Check(torvane::EndsInDirectoryMark(field) == ModelNamesNoFile(field));
  const std::string shown = torvane::ShownName(bytes);
  Check(shown == ModelShownName(bytes));
  for (char c : shown) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);

  // The command tail, from at most 16 arguments.
  std::vector<std::string> arguments(1);
  for (char c : bytes.substr(0, 512)) {
    if (c != 0) {
      arguments.back() += c;
    } else if (arguments.size() < 16) {
      arguments.emplace_back();
    }
  }
  Check(torvane::CommandTailFrom(arguments) == ModelCommandTail(arguments));

  // The conversion of the bytes as they stand.
  std::string converted(bytes);
  torvane::ConvertCarets(converted);
  Check(converted == ModelConversion(bytes));

  // The load of a file holding the bytes, as the failure handler drives it, then the
  // conversion of what was loaded. Files the length check refuses are never loaded.
  if (size < 1 || size > static_cast<std::size_t>(torvane::kMaxFileBytes)) return 0;
  torvane::CaptureFile file;
  int64_t openedLength = 0, fileLength = 0;
  std::string captureText =
      fuzz_support::LoadAsTheConverter(kCapture, bytes, &file, &openedLength, &fileLength);
  Check(openedLength == static_cast<int64_t>(size));
  const std::string expected = ModelText(bytes);
  Check(captureText == expected);
  Check(fileLength == static_cast<int64_t>(expected.size()));
  torvane::ConvertCarets(captureText);
  Check(captureText == ModelConversion(expected));
  Check(file.tail == ModelTail(bytes));
  const std::size_t removed = expected.size() - captureText.size();
  Check(torvane::AdjustedTail(file.tail, removed) == ModelAdjustedTail(ModelTail(bytes), removed));
  return 0;
}
