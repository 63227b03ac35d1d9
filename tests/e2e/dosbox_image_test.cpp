// The emulator itself on the images that cfgutil saved into: DOSBox, headless, mounts the
// image with imgmount as a user's configuration does (cfgutil found the drive's file by
// the same configuration) and copies the editor file to a folder mount, which then holds,
// byte for byte, the file that cfgutil saved; and while
// DOSBox runs with the image mounted, cfgutil refuses to save into it and names it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cfgutil/core/cfgutil_process.h"
#include "support/fat_images.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cfgtest::RunCfgutil;

constexpr char kDosboxApt[] = "apt-get install -y dosbox";

class DosboxImage : public test_support::InTempDirTest {
 protected:
  void SetUp() override {
    InTempDirTest::SetUp();
    const std::string missing = fat_images::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!fat_images::Have("dosbox")) GTEST_SKIP() << "needs dosbox (" << kDosboxApt << ")";
    std::filesystem::create_directory("out");
  }

  // disk.img of the kind with the demo editor file at QV/QUORVEL.EXE, and the same file
  // changed by --set on the host: what the image must hold after the same --set.
  Bytes MakeImageAndExpected(const fat_images::ImageKind& kind, const std::string& settings) {
    EXPECT_TRUE(fat_images::MakeImage(kind, "disk.img"));
    EXPECT_TRUE(fat_images::MakeFolder(kind, "disk.img", "QV"));
    EXPECT_EQ(std::system((std::string(QV_BUILD_DIR) + "/make_demo_exe --long QUORVEL.EXE "
                                                       ">/dev/null")
                              .c_str()),
              0);
    EXPECT_TRUE(fat_images::CopyIn(kind, "disk.img", "QUORVEL.EXE", "QV/QUORVEL.EXE"));
    EXPECT_EQ(RunCfgutil(settings + " QUORVEL.EXE").status, 0);
    return ReadFile("QUORVEL.EXE");
  }

  // A configuration whose [autoexec] mounts the image and the out folder, then runs lines.
  void WriteConfiguration(const std::string& imgmount, const std::string& lines) {
    test_support::WriteText("dosbox.conf",
                            "[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n"
                            "[autoexec]\n" +
                                imgmount + "\nmount d \"" + (dir_ / "out").string() + "\"\n" +
                                lines);
  }

  // Starts DOSBox headless on dosbox.conf; its process number.
  static pid_t StartDosbox() {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      freopen("/dev/null", "w", stdout);
      freopen("dosbox.log", "w", stderr);
      execlp("dosbox", "dosbox", "-conf", "dosbox.conf", "-noconsole", static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  // Waits for DOSBox to end by itself, for at most about 30 s; then it is killed.
  static bool Ended(pid_t pid) {
    for (int i = 0; i < 3000; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return true;
      usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }
};

TEST_F(DosboxImage, DosboxReadsTheFileThatCfgutilSavedIntoTheImage) {
  struct Case {
    const fat_images::ImageKind* kind;
    const char* imgmount;
    const char* drive;
  };
  // DOSBox 0.74 takes a hard disk's geometry from -size: 33 cylinders of 16 heads and 63
  // sectors of 512 bytes cover the 16 MB image.
  const Case cases[] = {
      {&fat_images::kFloppy, "imgmount a disk.img -t floppy", "a"},
      {&fat_images::kHardDisk, "imgmount c disk.img -t hdd -fs fat -size 512,63,16,33", "c"},
  };
  const std::string settings = "--set pageLayers=4 --set 'colorSet.color.03=white on blue'";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    const Bytes expected = MakeImageAndExpected(*c.kind, settings);
    // One configuration for both: cfgutil finds the drive's image where DOSBox mounts it.
    WriteConfiguration(std::string(c.imgmount),
                       std::string("copy ") + c.drive + ":\\QV\\QUORVEL.EXE d:\\OUT.EXE\nexit\n");
    const cfgtest::Result set = RunCfgutil("--dosbox-conf dosbox.conf " + settings + " '" +
                                           c.drive + ":\\QV\\QUORVEL.EXE'");
    ASSERT_EQ(set.status, 0) << set.err;
    std::filesystem::remove("out/OUT.EXE");
    ASSERT_TRUE(Ended(StartDosbox())) << test_support::ReadText("dosbox.log");
    EXPECT_EQ(ReadFile("out/OUT.EXE"), expected);
  }
}

TEST_F(DosboxImage, ARunningDosboxKeepsCfgutilFromSavingIntoItsImage) {
  MakeImageAndExpected(fat_images::kFloppy, "--set pageLayers=4");
  const Bytes before = ReadFile("disk.img");
  // The autoexec leaves a mark once the image is mounted, then stays at the prompt.
  WriteConfiguration("imgmount a disk.img -t floppy", "echo mounted > d:\\MOUNTED.TXT\n");
  const pid_t dosbox = StartDosbox();
  for (int i = 0; i < 3000 && !std::filesystem::exists("out/MOUNTED.TXT"); ++i) usleep(10000);
  const cfgtest::Result set = RunCfgutil("--set pageLayers=4 'disk.img::QV\\QUORVEL'");
  const cfgtest::Result print = RunCfgutil("--print 'disk.img::QV\\QUORVEL'");
  kill(dosbox, SIGKILL);
  waitpid(dosbox, nullptr, 0);
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("disk.img is open in dosbox (process " + std::to_string(dosbox) + ")"),
            std::string::npos)
      << set.err;
  EXPECT_EQ(ReadFile("disk.img"), before);
  EXPECT_EQ(print.status, 0);
  EXPECT_NE(print.out.find("pageLayers = 8 "), std::string::npos);
}

}  // namespace
