// The editor file inside FAT disk images made by dosfstools, mtools and sfdisk: read by
// --print, saved by --set and by Quit/Save in place, so that the image differs in exactly
// the area's changed bytes, fsck.fat finds it clean and mtools reads back the file; a save
// refused while another process holds the image, a loop device backs it or the file was
// replaced inside it; damaged images refused.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil_process.h"
#include "core_fixture.h"
#include "support/fat_images.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "tools/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cfgtest::RunCfgutil;
using fat_images::ImageKind;

class ImageSaveTest : public cfgtest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const std::string missing = fat_images::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
  }

  // disk.img of the kind, with the editor file of the layout at inside.
  void MakeImage(const ImageKind& kind, const std::string& folder, const std::string& inside,
                 cfg::AreaLayout layout = cfg::AreaLayout::LongLayout) {
    ASSERT_TRUE(fat_images::MakeImage(kind, "disk.img")) << kind.name;
    ASSERT_TRUE(fat_images::MakeFolder(kind, "disk.img", folder));
    editor_ = demo::MakeEditorFile(layout);
    WriteFile("QUORVEL.EXE", editor_);
    ASSERT_TRUE(fat_images::CopyIn(kind, "disk.img", "QUORVEL.EXE", inside));
  }

  // The editor file that --set with these arguments makes of the one in the image, on the
  // host: what the image must hold afterwards.
  Bytes ExpectedAfter(const std::string& settings) {
    WriteFile("EXPECTED.EXE", editor_);
    EXPECT_EQ(RunCfgutil(settings + " EXPECTED.EXE").status, 0);
    return ReadFile("EXPECTED.EXE");
  }

  Bytes editor_;
};

constexpr char kSettings[] = "--set pageLayers=4 --set 'colorSet.color.03=white on blue'";

// Each kind of image: --print reads the file, --set saves in place: the image differs from
// before in exactly the file's changed bytes, its file system is clean, mtools reads the
// saved file back, and the file's directory entry (its date with it) is as it was.
TEST_F(ImageSaveTest, SetSavesInPlaceInEveryKindOfImage) {
  struct Case {
    const ImageKind* kind;
    const char* folder;
    const char* inside;  // as mtools names it
    const char* named;   // as cfgutil is given it
  };
  const Case cases[] = {
      {&fat_images::kFloppy, "QV", "QV/QUORVEL.EXE", "disk.img::QV\\QUORVEL"},
      {&fat_images::kSuperfloppy, "QV", "QV/QUORVEL.EXE", "disk.img::qv/quorvel.exe"},
      {&fat_images::kHardDisk, "QV", "QV/QUORVEL.EXE", "disk.img::C:\\QV\\QUORVEL"},
      {&fat_images::kFat32, "Quorvel Editor", "Quorvel Editor/QUORVEL.EXE",
       "disk.img::\\QUORVE~1\\QUORVEL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind->name);
    MakeImage(*c.kind, c.folder, c.inside);
    const Bytes expected = ExpectedAfter(kSettings);
    const cfgtest::Result print = RunCfgutil(std::string("--print '") + c.named + "'");
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_NE(print.out.find("pageLayers = 8 "), std::string::npos);

    std::filesystem::copy_file("disk.img", "before.img",
                               std::filesystem::copy_options::overwrite_existing);
    const cfgtest::Result set = RunCfgutil(std::string(kSettings) + " '" + c.named + "'");
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(fat_images::CountDifferingBytes("before.img", "disk.img"),
              static_cast<long>(cfgtest::DifferingOffsets(editor_, expected).size()));
    EXPECT_TRUE(fat_images::FsckClean(*c.kind, "disk.img"));
    EXPECT_EQ(fat_images::CopyOut(*c.kind, "disk.img", c.inside), expected);
    EXPECT_NE(RunCfgutil(std::string("--print '") + c.named + "'").out.find("pageLayers = 4 "),
              std::string::npos);
  }
}

// Quit/Save of the interactive session saves into the image as into any file.
TEST_F(ImageSaveTest, QuitSaveWritesIntoTheImage) {
  MakeImage(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE", cfg::AreaLayout::ShortLayout);
  const Bytes expected = ExpectedAfter("--set pageLayers=4");
  pc::HeadlessSession session;
  session.Type("disk.img::qv\\quorvel\r")
      .Then([] {
        cfg::configArea.pageLayers = 4;
        cfg::changesMade = true;
      })
      .Type("qy");
  EXPECT_EQ(Run(session), 0);
  EXPECT_EQ(fat_images::CopyOut(fat_images::kFloppy, "disk.img", "QV/QUORVEL.EXE"), expected);
  EXPECT_TRUE(fat_images::FsckClean(fat_images::kFloppy, "disk.img"));
}

// The file replaced inside the image between the load and the save (by mtools, as another
// program would) is not the file that was loaded: nothing is written.
TEST_F(ImageSaveTest, AFileReplacedInsideTheImageIsNotWritten) {
  MakeImage(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE");
  Bytes replaced;
  pc::HeadlessSession session;
  session.Type("disk.img::QV\\QUORVEL\r")
      .Then([&replaced] {
        cfg::configArea.pageLayers = 4;
        cfg::changesMade = true;
        // The same bytes, copied in anew: a new directory entry, perhaps other clusters.
        ASSERT_EQ(fat_images::Shell("mdel -i disk.img ::QV/QUORVEL.EXE"), 0);
        ASSERT_TRUE(
            fat_images::CopyIn(fat_images::kFloppy, "disk.img", "QUORVEL.EXE", "QV/NEW.EXE"));
        ASSERT_TRUE(
            fat_images::CopyIn(fat_images::kFloppy, "disk.img", "QUORVEL.EXE", "QV/QUORVEL.EXE"));
        replaced = test_support::ReadBytes("disk.img");
      })
      .Type("qy");
  EXPECT_EQ(Run(session), 1);
  EXPECT_NE(session.Screen().find("Error saving configuration data."), std::string::npos);
  EXPECT_EQ(ReadFile("disk.img"), replaced);
}

// Another process that holds the image open (as a running emulator does), or a loop device
// that it backs, keeps the save from writing: named, status 1, nothing written; --print
// still reads it.
TEST_F(ImageSaveTest, AHeldImageIsNotWritten) {
  MakeImage(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE");
  const Bytes before = ReadFile("disk.img");
  const pid_t holder = fork();
  if (holder == 0) {
    execlp("sh", "sh", "-c", "exec sleep 30 <disk.img", static_cast<char*>(nullptr));
    _exit(127);
  }
  cfgtest::Result set;
  for (int i = 0; i < 200; ++i) {
    set = RunCfgutil("--set pageLayers=4 'disk.img::QV\\QUORVEL'");
    if (set.err.find("sleep (process") != std::string::npos) break;
    usleep(10000);
  }
  const cfgtest::Result print = RunCfgutil("--print 'disk.img::QV\\QUORVEL'");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("Error saving configuration data."), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("sleep (process " + std::to_string(holder) + ")"), std::string::npos)
      << set.err;
  EXPECT_EQ(ReadFile("disk.img"), before);
  EXPECT_EQ(print.status, 0);

  FILE* losetup = popen("losetup -f --show disk.img 2>/dev/null", "r");
  char device[64] = {};
  const bool looped = losetup != nullptr && fgets(device, sizeof device, losetup) != nullptr;
  if (losetup != nullptr) pclose(losetup);
  if (!looped) GTEST_SKIP() << "no loop device could be set up (losetup needs the superuser)";
  std::string name(device);
  name.erase(name.find_last_not_of('\n') + 1);
  set = RunCfgutil("--set pageLayers=4 'disk.img::QV\\QUORVEL'");
  fat_images::Shell("losetup -d " + name);
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("loop device " + name), std::string::npos) << set.err;
  EXPECT_EQ(ReadFile("disk.img"), before);
}

// A damaged image is refused with what is wrong, by --print and --set alike, and never
// written; a file that is not there is "File not found.", behind the name as given.
TEST_F(ImageSaveTest, DamagedImagesAreRefused) {
  MakeImage(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE");
  Bytes damaged = ReadFile("disk.img");
  damaged[0x0B] = 0x03;  // three bytes a sector
  WriteFile("disk.img", damaged);
  for (const char* command : {"--print", "--set pageLayers=4"}) {
    SCOPED_TRACE(command);
    const cfgtest::Result result = RunCfgutil(std::string(command) + " 'disk.img::QV\\QUORVEL'");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("disk.img has a damaged boot sector"), std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFile("disk.img"), damaged);
  }
  MakeImage(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE");
  const cfgtest::Result missing = RunCfgutil("--print 'disk.img::QV\\OTHER'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "cfgutil: disk.img::QV\\OTHER: File not found.\n");
}

// A file that DOS marks read-only inside the image is refused for writing, as DOS refuses
// to open it so and as a host file without write permission is: --print reads it, --set
// and the interactive start-up do not write it.
TEST_F(ImageSaveTest, AReadOnlyFileInsideTheImageIsNotWritten) {
  MakeImage(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE");
  ASSERT_EQ(fat_images::Shell("mattrib -i disk.img +r ::QV/QUORVEL.EXE"), 0);
  const Bytes before = ReadFile("disk.img");
  const cfgtest::Result print = RunCfgutil("--print 'disk.img::QV\\QUORVEL'");
  EXPECT_EQ(print.status, 0) << print.err;
  const cfgtest::Result set = RunCfgutil("--set pageLayers=4 'disk.img::QV\\QUORVEL'");
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("cannot be opened for writing (Permission denied)"), std::string::npos)
      << set.err;
  pc::HeadlessSession session;
  session.Type("disk.img::QV\\QUORVEL\r");
  EXPECT_EQ(Run(session), 1);
  EXPECT_NE(session.Screen().find("File not found."), std::string::npos);
  EXPECT_EQ(ReadFile("disk.img"), before);
}

// --which finds the file inside an image named on the host as --print does: a drive letter
// before the path inside is the image itself.
TEST_F(ImageSaveTest, WhichLooksInsideAnImageNamedOnTheHost) {
  MakeImage(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE");
  for (const char* name :
       {"disk.img::qv\\quorvel", "disk.img::a:qv\\quorvel", "disk.img::A:\\QV\\QUORVEL.EXE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunCfgutil(std::string("--print '") + name + "'").status, 0);
    const cfgtest::Result which = RunCfgutil(std::string("--which '") + name + "'");
    EXPECT_EQ(which.status, 0) << which.err;
    EXPECT_NE(which.out.find("disk.img::QV\\QUORVEL.EXE\n"), std::string::npos) << which.out;
  }
}

// A CD's image is read and never written: --print reports the file, --set is refused as
// read-only, status 1.
TEST_F(ImageSaveTest, ACdImageIsReadOnly) {
  WriteFile("cd.iso", fat_images::MakeIso(demo::MakeEditorFile(cfg::AreaLayout::LongLayout)));
  const Bytes before = ReadFile("cd.iso");
  const cfgtest::Result print = RunCfgutil("--print 'cd.iso::qv\\quorvel'");
  EXPECT_EQ(print.status, 0) << print.err;
  EXPECT_NE(print.out.find("pageLayers = 8 "), std::string::npos);
  const cfgtest::Result set = RunCfgutil("--set pageLayers=4 'cd.iso::QV\\QUORVEL'");
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("cd.iso: an iso image is read-only"), std::string::npos) << set.err;
  EXPECT_EQ(ReadFile("cd.iso"), before);
}

// Drive letters through the emulator's imgmount lines reach the same files, the image taken
// as each line's options say: a floppy, a partitioned hard disk, a CD (read-only) and a
// drive mounted without a file system.
TEST_F(ImageSaveTest, ImgmountDrivesReachTheFileInsideTheImage) {
  MakeImage(fat_images::kHardDisk, "QV", "QV/QUORVEL.EXE");
  ASSERT_TRUE(fat_images::MakeImage(fat_images::kFloppy, "floppy.img"));
  ASSERT_TRUE(fat_images::CopyIn(fat_images::kFloppy, "floppy.img", "QUORVEL.EXE", "QUORVEL.EXE"));
  WriteFile("cd.iso", fat_images::MakeIso(editor_));
  test_support::WriteText("box.conf",
                          "[autoexec]\n"
                          "imgmount a floppy.img -t floppy\n"
                          "imgmount c disk.img -t hdd -fs fat -size 512,63,16,33\n"
                          "imgmount d cd.iso -t iso\n"
                          "imgmount e floppy.img -t floppy -fs none\n");
  const std::string conf = "--dosbox-conf box.conf ";
  for (const char* name : {"A:\\QUORVEL.EXE", "c:\\qv\\quorvel", "D:\\QV\\QUORVEL.EXE"}) {
    SCOPED_TRACE(name);
    const cfgtest::Result print = RunCfgutil(conf + "--print '" + name + "'");
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_NE(print.out.find("pageLayers = 8 "), std::string::npos);
  }
  const Bytes expected = ExpectedAfter("--set pageLayers=4");
  EXPECT_EQ(RunCfgutil(conf + "--set pageLayers=4 'C:\\QV\\QUORVEL'").status, 0);
  EXPECT_EQ(fat_images::CopyOut(fat_images::kHardDisk, "disk.img", "QV/QUORVEL.EXE"), expected);

  const Bytes cd = ReadFile("cd.iso");
  const cfgtest::Result onCd = RunCfgutil(conf + "--set pageLayers=4 'D:\\QV\\QUORVEL'");
  EXPECT_EQ(onCd.status, 1);
  EXPECT_NE(onCd.err.find("CD-ROM"), std::string::npos) << onCd.err;
  EXPECT_EQ(ReadFile("cd.iso"), cd);
  const cfgtest::Result none = RunCfgutil(conf + "--print 'E:\\QUORVEL.EXE'");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("-fs none"), std::string::npos) << none.err;
}

}  // namespace
