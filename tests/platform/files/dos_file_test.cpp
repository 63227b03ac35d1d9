// Files by DOS name: the mapping onto host paths and the block operations.
#include "platform/files/dos_file.h"
#include "platform/text/host_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class DosFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    root_ = dir_.path();
    fs::create_directories(root_ / "Tools" / "Sub");
    Put(root_ / "Tools" / "quorvel.exe", "0123456789");
    Put(root_ / "Tools" / "Sub" / "ED.COM", "x");
    saved_ = fs::current_path();
  }
  void TearDown() override { fs::current_path(saved_); }
  static void Put(const fs::path& path, const std::string& bytes) {
    test_support::WriteText(path, bytes);
  }
  test_support::TempDir dir_{"dosfile"};
  fs::path root_;
  fs::path saved_;
};

TEST_F(DosFileTest, HostPathForMatchesEachComponentIgnoringCase) {
  fs::current_path(root_);
  struct Case {
    std::string dosName;
    std::string hostPath;
  };
  const std::string abs = root_.string();
  const Case kCases[] = {
      {"TOOLS\\QUORVEL.EXE", "Tools/quorvel.exe"},
      {"c:tools/Quorvel.Exe", "Tools/quorvel.exe"},
      {"C:\\" + abs.substr(1) + "\\tools\\sub\\ed.com", abs + "/Tools/Sub/ED.COM"},
      {abs + "/Tools/Sub/ED.COM", abs + "/Tools/Sub/ED.COM"},  // as typed when it exists
      {"tools\\\\sub\\", "Tools/Sub"},                         // doubled and trailing separators
      {"TOOLS\\missing\\ED.COM", "Tools/missing/ED.COM"},      // the rest stays as typed
      {"tools\\.\\..\\Tools\\QUORVEL.EXE", "Tools/./../Tools/quorvel.exe"},
      {"TOOLS\\\xC3\x89T\xC3\xA9.EXE", "Tools/\xC3\x89t\xC3\xA9.exe"},  // the host's "ÉTé"
      {"TOOLS\\\x90T\x82.EXE", "Tools/\x90T\x82.EXE"},  // bytes never turned, even as no UTF-8
  };
  Put(root_ / "Tools" / "\xC3\x89t\xC3\xA9.exe", "x");
  for (const Case& c : kCases) EXPECT_EQ(HostPathFor(c.dosName), c.hostPath) << c.dosName;
}

// A typed name goes to the host as UTF-8; a host name comes to the screen in code page
// 437, "?" where it has no glyph or is no UTF-8, its control bytes as they are.
TEST(HostNames, TypedNamesBecomeUtf8AndHostNamesShowInCodePage437) {
  struct Case {
    std::string pc, host;
  };
  const Case kTyped[] = {
      {"QUORVEL.EXE", "QUORVEL.EXE"},
      {"\x90T\x82\\\x81", "\xC3\x89T\xC3\xA9\\\xC3\xBC"},  // ÉTé\ü
      {"\x7F\xE1\xFF", "\xE2\x8C\x82\xC3\x9F\xC2\xA0"},    // ⌂, ß, the no-break space
  };
  for (const Case& c : kTyped) EXPECT_EQ(PcTextToHost(c.pc), c.host) << c.pc;
  const Case kShown[] = {
      {"caf\x82", "caf\xC3\xA9"},
      {"?.EXE", "\xE6\x97\xA5.EXE"},         // 日 has no glyph
      {"\x01\r\x1b", "\xE2\x98\xBA\r\x1b"},  // ☺ has one; controls stay
      {"??", "\xFF\xFE"},                    // no UTF-8
      {"?a", std::string("\xC3") + "a"},     // a lead without its continuation
      {"??", "\xC0\xAF"},                    // an overlong "/"
      {"???", "\xED\xA0\x80"},               // a UTF-16 surrogate
      {"?", "\xF0\x9F\x98\x80"},             // U+1F600, four bytes, no glyph
  };
  for (const Case& c : kShown) EXPECT_EQ(HostTextToPc(c.host), c.pc) << c.host;
}

TEST_F(DosFileTest, BlockOperationsReportCountsAndShortReadsAtTheEnd) {
  fs::current_path(root_);
  DosFile file;
  int error = 0;
  ASSERT_TRUE(OpenExisting("TOOLS\\QUORVEL.EXE", &file, &error));
  ASSERT_TRUE(Seek(file, 6, &error));
  char buffer[16] = {};
  std::size_t count = 99;
  ASSERT_TRUE(ReadBlock(file, buffer, sizeof buffer, &count, &error));
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(std::string(buffer, count), "6789");

  ASSERT_TRUE(Seek(file, 2, &error));
  ASSERT_TRUE(WriteBlock(file, "ab", 2, &count, &error));
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(Flush(file, &error));
  Close(file);
  EXPECT_EQ(file.descriptor, -1);

  std::ifstream in(root_ / "Tools" / "quorvel.exe", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "01ab456789");
}

TEST_F(DosFileTest, FailuresComeBackWithTheHostError) {
  fs::current_path(root_);
  DosFile file;
  int error = 0;
  EXPECT_FALSE(OpenExisting("NOSUCH.EXE", &file, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(fs::exists(root_ / "NOSUCH.EXE")) << "never creates";
  EXPECT_FALSE(OpenExisting("", &file, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(OpenExisting("tools", &file, &error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_FALSE(HostErrorText(ENOENT).empty());

  // A descriptor opened for reading only makes the write fail with the host's error.
  DosFile readOnly;
  readOnly.descriptor = open((root_ / "Tools" / "quorvel.exe").c_str(), O_RDONLY);
  std::size_t count = 99;
  EXPECT_FALSE(WriteBlock(readOnly, "z", 1, &count, &error));
  EXPECT_EQ(error, EBADF);
  EXPECT_EQ(count, 0u);
  Close(readOnly);
}

}  // namespace
}  // namespace pc
