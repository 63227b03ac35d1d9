// A write by another program where a file's times cannot show it: an in-place write of the
// same length keeps the inode and the size, and on FAT the time too, so only the bytes,
// read again just before the name changes, show it. Where the exchange is missing (as on
// FAT) and on a real FAT drive through fusefat.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/headless/test_hooks.h"
#include "support/text_save.h"
#include "support/torvane_process.h"

namespace {

using torvane_test::FatDrive;
using torvane_test::NewText;
using torvane_test::ScratchDir;

// The file the step below writes, and whether it puts the time back as a coarse clock
// would have left it.
std::string writtenPath;
bool timeKept = false;

// Another program writes eight bytes over the file's first eight, in place, while the
// save holds its rename.
void WriteInPlace() {
  struct stat before {};
  stat(writtenPath.c_str(), &before);
  const int other = open(writtenPath.c_str(), O_WRONLY);
  [[maybe_unused]] ssize_t put = pwrite(other, "theirs!!", 8, 0);
  close(other);
  if (timeKept) {
    const timespec times[2] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, writtenPath.c_str(), times, 0);
  }
}

// Opens path, loads it, lets the step run before the exchange, saves "new text".
bool SaveWithTheWriteHeld(const std::string& path, int* error) {
  writtenPath = path;
  pc::TextFile file;
  std::string loaded;
  bool saved = pc::OpenForReading(path, &file, error) && pc::ReadAll(file, 4096, &loaded, error);
  pc::SetStepBeforeExchange(WriteInPlace);
  saved = saved && pc::SaveReplacing(file, NewText("new text", loaded), error);
  pc::SetStepBeforeExchange(nullptr);
  pc::ReleaseTextFile(file);
  return saved;
}

TEST(CoarseTimes, WithoutTheExchangeAWriteThatKeepsSizeAndTimeIsNotLost) {
  pc::SetSaveFault(pc::SaveCall::kExchange, EINVAL);  // as on FAT: no exchange
  ScratchDir dir;
  dir.Write("f", "old text");
  timeKept = true;
  int error = 0;
  EXPECT_FALSE(SaveWithTheWriteHeld(dir.PathOf("f"), &error));
  timeKept = false;
  pc::SetSaveFault(pc::SaveCall::kExchange, 0);
  EXPECT_EQ(error, pc::kFileChangedError);
  EXPECT_EQ(dir.Read("f"), "theirs!!");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
}

TEST(CoarseTimes, OnAFatDriveAWriteDuringTheSaveIsNotLost) {
  ScratchDir dir;
  FatDrive drive(dir.path());
  if (!drive.mounted()) {
    GTEST_SKIP() << "no FAT drive can be mounted here (fusefat, mkfs.fat, /dev/fuse)";
  }
  drive.Write("CAPTURE.ANS", "old text");
  int error = 0;
  EXPECT_FALSE(SaveWithTheWriteHeld(drive.PathOf("CAPTURE.ANS"), &error));
  EXPECT_EQ(error, pc::kFileChangedError) << std::strerror(error);
  EXPECT_EQ(drive.Read("CAPTURE.ANS"), "theirs!!");
  EXPECT_EQ(drive.Names(), std::vector<std::string>{"CAPTURE.ANS"});
}

}  // namespace
