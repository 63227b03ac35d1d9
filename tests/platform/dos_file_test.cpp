// Files by DOS name: the mapping onto host paths and the block operations.
#include "platform/dos_file.h"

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
      {"TOOLS\\\x90T\x82.EXE", "Tools/\xC3\x89t\xC3\xA9.exe"},  // code page 437 "ÉTé"
  };
  Put(root_ / "Tools" / "\xC3\x89t\xC3\xA9.exe", "x");
  for (const Case& c : kCases) EXPECT_EQ(HostPathFor(c.dosName), c.hostPath) << c.dosName;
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
