// The SAUCE record that ANSI artists put behind a 1Ah at the end of a picture: where its
// fields lie, and what a viewer reads from it (the picture's width, its iCE colours).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace torvane {

// The record is the file's last kSauceSize bytes; a comment block of kCommentLineSize-byte
// lines behind "COMNT" may stand right before it.
constexpr std::size_t kSauceSize = 128;
constexpr std::string_view kSauceId = "SAUCE00";  // offset 0: "SAUCE" and version "00"
constexpr std::size_t kSauceFileSize = 90;        // uint32 LE: the picture's own bytes
constexpr std::size_t kSauceDataType = 94;        // 1 for a character (text) picture
constexpr std::size_t kSauceFileType = 95;        // of a character picture: 1 ANSI, ...
constexpr std::size_t kSauceTInfo1 = 96;          // uint16 LE: its width in characters
constexpr std::size_t kSauceComments = 104;       // how many comment lines stand before
constexpr std::size_t kSauceTFlags = 105;         // bit 0: iCE colours (no blink)
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentLineSize = 64;

// What a viewer takes from a record.
struct SauceRecord {
  uint32_t fileSize = 0;
  // The width the picture was drawn at: TInfo1 of a character picture whose file type
  // gives its width there; 0 when the record does not say.
  int width = 0;
  bool iceColours = false;
  // Where the record begins in the bytes it was read from, its comment block included.
  std::size_t start = 0;
};

// The record at the very end of bytes, when there is one.
std::optional<SauceRecord> ReadSauce(std::string_view bytes);

}  // namespace torvane
