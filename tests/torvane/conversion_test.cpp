// The converter's pure rules: caret conversion, the first field of a typed line, the name
// test, the number format and the host error translation.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/torvane_process.h"
#include "torvane/capture_text.h"
#include "torvane/console.h"
#include "torvane/failure_codes.h"
#include "torvane/file_name.h"

namespace {

using namespace std::string_literals;

TEST(ConvertCarets, TurnsCaretPairsIntoControlBytes) {
  struct Case {
    std::string text, converted;
  };
  const Case cases[] = {
      {"^[[0;1;33m", "\x1b[0;1;33m"},
      {"^[^[", "\x1b\x1b"},
      {"^@", "\0"s},
      {"^G^M", "\x07\x0d"},
      {"^Z", "\x1a"},
      {"abc^[", "abc\x1b"},  // the pair at the very end
      {"no carets here", "no carets here"},
      {"", ""},
      {"x^2 + ^[[m", "x^2 + \x1b[m"},  // a stray caret does not stop the rest
      {"^^[", "^\x1b"},                // the first caret is stray, the second a pair
      {"^?^\\^a", "^?^\\^a"},          // just outside 40h-5Bh on both sides
      {"end^", "end^"},                // a caret as the last byte
      {"^[^", "\x1b^"},
      {"\x80\xff\r\n\0^[\xfe"s, "\x80\xff\r\n\0\x1b\xfe"s},  // other bytes carried over
      {"^^^^", "^^^^"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    torvane::ConvertCarets(text);
    EXPECT_EQ(text, c.converted) << "from \"" << c.text << '"';
  }
}

TEST(FirstField, TakesTheFirstNameOfATypedLine) {
  struct Case {
    std::string line, field;
  };
  const Case cases[] = {
      {"cap.ans", "cap.ans"},
      {"  \t cap.ans", "cap.ans"},
      {"one.ans,two.ans", "one.ans"},
      {"name with blanks  ,x", "name with blanks  "},  // trailing blanks stay
      {"\"a, b.ans\",c", "a, b.ans"},
      {"  \"quoted.ans\" rest", "quoted.ans"},
      {"\"no closing quote, here", "no closing quote, here"},
      {",later", ""},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(torvane::FirstField(c.line), c.field) << c.line;
}

TEST(FileName, CommandTailAndDirectoryMarks) {
  EXPECT_EQ(torvane::CommandTailFrom({"  my", "file.ans "}), "my file.ans ");
  EXPECT_EQ(torvane::CommandTailFrom({}), "");

  for (const char* name : {"A:", "caps\\", "caps/", "/"}) {
    EXPECT_TRUE(torvane::EndsInDirectoryMark(name)) << name;
  }
  for (const char* name : {"", "a:b", "cap.ans"}) {
    EXPECT_FALSE(torvane::EndsInDirectoryMark(name)) << name;
  }
}

TEST(NumberText, HasTheSignPlaceAndATrailingBlank) {
  EXPECT_EQ(torvane::NumberText(76), " 76 ");
  EXPECT_EQ(torvane::NumberText(7), " 7 ");
  EXPECT_EQ(torvane::NumberText(-5), "-5 ");
}

TEST(FailureCodeFor, TranslatesHostErrors) {
  torvane_test::ScratchDir dir;
  std::string present = dir.PathOf("x.ans");
  std::string missingDirectory = dir.PathOf("gone/x.ans");
  struct Case {
    int hostError;
    const std::string& path;
    int code;
  };
  const Case cases[] = {
      {ENOENT, present, 53}, {ENOENT, missingDirectory, 76}, {ENOTDIR, present, 76},
      {EACCES, present, 75}, {EPERM, present, 75},           {EROFS, present, 70},
      {ENOSPC, present, 61}, {EDQUOT, present, 61},          {EFBIG, present, 61},
      {EIO, present, 57},    {EMFILE, present, 67},          {ENFILE, present, 67},
      {ENOMEM, present, 7},  {ENOMEDIUM, present, 71},       {EMEDIUMTYPE, present, 72},
      {ESTALE, present, 58},  // the name no longer refers to the file that was loaded
      {EINVAL, present, 51},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(torvane::FailureCodeFor(c.hostError, c.path), c.code) << "errno " << c.hostError;
  }
}

}  // namespace
