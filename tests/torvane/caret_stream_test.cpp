// The streaming conversion of the filter: every way of cutting an input into pieces gives
// the bytes of the whole-file conversion, a pair or a SAUCE record cut in two included.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/torvane_process.h"
#include "torvane/caret_stream.h"

namespace {

using torvane_test::kCapture;
using torvane_test::kConverted;
using torvane_test::Sauce;

struct Case {
  const char* what;
  std::string input, converted;
};

// The capture's SAUCE record counts its caret pairs; the converted one counts the escapes.
const std::string kRecordBefore = Sauce(kCapture.size()), kRecordAfter = Sauce(kConverted.size());

const Case kCases[] = {
    {"a pair between text", "a^[b", "a\x1b" "b"},
    {"a caret before a pair", "^^[", "^\x1b"},
    {"pairs back to back", "^@^Z^[", std::string("\0\x1a\x1b", 3)},
    {"a caret before a byte that is no code", "^a^\x80^", "^a^\x80^"},
    {"a caret right before the 1Ah", "x^\x1a^[", "x^\x1a^["},
    {"a pair right before the 1Ah", "^[\x1a", "\x1b\x1a"},
    {"a converted 1Ah does not end the text", "^Z^[", "\x1a\x1b"},
    {"the tail kept as it stands", "\x1a^[^[", "\x1a^[^["},
    {"a SAUCE record counts the picture", kCapture + "\x1a" + kRecordBefore,
     kConverted + "\x1a" + kRecordAfter},
    {"a SAUCE record behind a longer tail", kCapture + "\x1atitle" + kRecordBefore,
     kConverted + "\x1atitle" + kRecordAfter},
    {"\"SAUCE00\" not at the end is no record", kCapture + "\x1a" + kRecordBefore + "x",
     kConverted + "\x1a" + kRecordBefore + "x"},
};

std::string Stream(const std::vector<std::string_view>& pieces) {
  torvane::CaretStream stream;
  std::string out;
  for (std::string_view piece : pieces) torvane::FeedCarets(stream, piece, &out);
  torvane::EndCarets(stream, &out);
  return out;
}

TEST(CaretStream, EveryCutOfTheInputGivesTheWholeFileConversion) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string_view input = c.input;
    EXPECT_EQ(Stream({input}), c.converted);
    // Two pieces, cut at every position; empty pieces in between change nothing.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      EXPECT_EQ(Stream({input.substr(0, cut), "", input.substr(cut)}), c.converted)
          << "cut at " << cut;
    }
    // Three pieces, for the short inputs: a pair and the 1Ah each in a piece of its own.
    if (input.size() <= 24) {
      for (std::size_t first = 0; first <= input.size(); ++first) {
        for (std::size_t second = first; second <= input.size(); ++second) {
          EXPECT_EQ(Stream({input.substr(0, first), input.substr(first, second - first),
                            input.substr(second)}),
                    c.converted)
              << "cut at " << first << " and " << second;
        }
      }
    }
    // One byte at a time.
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < input.size(); ++i) bytes.push_back(input.substr(i, 1));
    EXPECT_EQ(Stream(bytes), c.converted);
  }
}

TEST(CaretStream, WhatIsHeldBackStaysSmall) {
  // Only a last caret and the last 128 bytes of a tail wait for the next piece.
  torvane::CaretStream stream;
  std::string out;
  torvane::FeedCarets(stream, std::string(1000, 'a') + "^", &out);
  EXPECT_EQ(out, std::string(1000, 'a'));
  out.clear();
  torvane::FeedCarets(stream, "[\x1a" + std::string(1000, 't'), &out);
  EXPECT_EQ(out, "\x1b\x1a" + std::string(1000 - 128, 't'));
  out.clear();
  torvane::EndCarets(stream, &out);
  EXPECT_EQ(out, std::string(128, 't'));
}

TEST(CaretStream, EmptyInputGivesNothing) {
  EXPECT_EQ(Stream({}), "");
  EXPECT_EQ(Stream({"", ""}), "");
}

}  // namespace
