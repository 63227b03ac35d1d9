// The replace-by-rename save of host text files: the old file's permission bits, symbolic
// links, and the refusal of read-only files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/text_file.h"
#include "torvane_process.h"

namespace {

using torvane_test::ScratchDir;

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

TEST(SaveReplacing, KeepsThePermissionBitsOfTheOldFile) {
  ScratchDir dir;
  for (mode_t mode : {mode_t{0640}, mode_t{0755}, mode_t{0602}}) {
    dir.Write("f", "old");
    ASSERT_EQ(chmod(dir.PathOf("f").c_str(), mode), 0);
    int error = 0;
    ASSERT_TRUE(pc::SaveReplacing(dir.PathOf("f"), "new", &error)) << error;
    EXPECT_EQ(dir.Read("f"), "new");
    EXPECT_EQ(ModeOf(dir.PathOf("f")), mode);
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
}

TEST(SaveReplacing, SavesAFileWhoseNameIsAsLongAsNamesGet) {
  ScratchDir dir;
  const std::string name(255, 'n');
  dir.Write(name, "old");
  int error = 0;
  ASSERT_TRUE(pc::SaveReplacing(dir.PathOf(name), "new", &error)) << error;
  EXPECT_EQ(dir.Read(name), "new");
}

TEST(SaveReplacing, ReplacesTheFileALinkPointsToAndKeepsTheLink) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.PathOf("real").c_str(), 0755), 0);
  dir.Write("real/cap.ans", "old");
  ASSERT_EQ(symlink("real/cap.ans", dir.PathOf("link.ans").c_str()), 0);
  int error = 0;
  ASSERT_TRUE(pc::SaveReplacing(dir.PathOf("link.ans"), "new", &error)) << error;
  struct stat link {};
  ASSERT_EQ(lstat(dir.PathOf("link.ans").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(dir.Read("real/cap.ans"), "new");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.ans", "real"}));
}

TEST(SaveReplacing, RefusesAFileWithoutWritePermissionBeforeWriting) {
  ScratchDir dir;
  dir.Write("ro", "old");
  ASSERT_EQ(chmod(dir.PathOf("ro").c_str(), 0444), 0);
  int error = 0;
  EXPECT_FALSE(pc::SaveReplacing(dir.PathOf("ro"), "new", &error));
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(dir.Read("ro"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"ro"});
}

}  // namespace
