// The captured screen file and its text: the length check, the load that ends at the first
// 1Ah, the caret conversion and the save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/files/text_file.h"
#include "torvane/sauce.h"

namespace torvane {

// The whole text is held in memory, at most this many bytes.
constexpr int64_t kMaxFileBytes = 32766;
// The DOS end-of-text byte (Ctrl-Z): a text file ends at it.
constexpr char kEndOfTextByte = 0x1A;

// A caret pair: "^" (5Eh) and a byte from "@" (40h, for 00h) to "[" (5Bh, for 1Bh, the
// escape byte) stands for the control byte 40h below that byte.
constexpr char kCaret = '^';
constexpr unsigned char kLowestCode = 0x40;
constexpr unsigned char kHighestCode = 0x5B;
inline bool IsCodeByte(char byte) {
  auto code = static_cast<unsigned char>(byte);
  return code >= kLowestCode && code <= kHighestCode;
}

// The mark in the names of the save's temporary files, so that a file left by a save that
// was killed tells which program it is from.
constexpr char kTemporaryMark[] = "torvane";

// The file being converted: opened for sequential reading by the caller.
struct CaptureFile {
  std::string name;  // the host path it was opened by
  pc::TextFile input;
  // The text before the first 1Ah, read by the first load and asked again by each repeated
  // load, since a repeated load reads the same bytes from the first one on.
  std::optional<std::string> textBeforeEnd;
  // The file's bytes from its first 1Ah on: what a viewer never shows, such as the SAUCE
  // record that describes an ANSI picture. The save puts them back behind the text.
  std::string tail;

  CaptureFile() = default;
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;
  ~CaptureFile() { pc::ReleaseTextFile(input); }
};

// Why a file of this length is not converted: longer than kMaxFileBytes, or shorter than
// one byte.
enum class LengthRefusal { kNone, kTooLarge, kEmpty };
LengthRefusal RefusalOf(int64_t fileLength);

// Refuses a file longer than kMaxFileBytes (with the bell) or shorter than one byte, with
// its message; the caller then closes the file and ends. True when the conversion goes on.
// The cursor stands at the start of a line.
bool CheckLength(int64_t fileLength);

// Loads fileLength bytes of text into captureText. 0 on success; kInputPastEnd when the
// text ends (at a 1Ah byte or at the end of the file) before that many bytes; the code of a
// read failure otherwise. Nothing is delivered by a failed load.
int LoadText(CaptureFile& file, int64_t fileLength, std::string* captureText);

// Turns each caret "^" followed by a byte from "@" (40h) to "[" (5Bh) into the control
// byte 40h below it (00h to 1Bh), left to right. A caret followed by any other byte, or at
// the very end, stays as it is and the search goes on after it.
void ConvertCarets(std::string& captureText);

// Closes the input file and replaces the file's content by captureText, exactly as it
// stands, followed by the old file's bytes from its first 1Ah on (the tail). When the tail
// ends with a SAUCE record, its FileSize is lowered by the bytes the conversion removed.
// 0 on success, else the FailureCode of the step that failed; the old content is then
// whole. Temporary files of earlier saves that the save left alone are named in
// file.input.keptTemporaryFiles either way.
int SaveText(CaptureFile& file, const std::string& captureText);

// The tail as the save writes it: unchanged, except that the FileSize field of a SAUCE
// record (sauce.h) at its end is lowered by removed, when it counted at least that many
// bytes.
std::string AdjustedTail(std::string tail, std::size_t removed);

}  // namespace torvane
