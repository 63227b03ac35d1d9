// DOS names looked up on the user's DOS machine: configurations of each emulator's form
// written in a home folder of the test's own, never the real user's.
#include "platform/files/dos_drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/emulator_configs.h"
#include "support/temp_dir.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class DosDrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    places_.home = (dir_.path() / "home").string();
    places_.configHome = places_.home + "/.config";
    places_.currentFolder = (dir_.path() / "work").string();
    fs::create_directories(places_.currentFolder);
  }
  // Writes a file below the home folder, its folders made first.
  std::string Put(const std::string& below, const std::string& text = "x") const {
    const fs::path path = fs::path(places_.home) / below;
    fs::create_directories(path.parent_path());
    test_support::WriteText(path, text);
    return path.string();
  }
  std::string Folder(const std::string& below) const {
    fs::create_directories(fs::path(places_.home) / below);
    return places_.home + "/" + below;
  }
  NameResolution Resolve(const std::string& name, const std::vector<std::string>& given = {}) {
    return ResolveDosName(name, given, places_);
  }
  test_support::TempDir dir_{"dosdrives"};
  HostPlaces places_;
};

// DOSBox 0.74's own file: the highest version of its names, quoted folders with blanks, "~",
// a path relative to the folder the emulator starts in, case-blind components.
TEST_F(DosDrivesTest, Dosbox074FileMountsItsDrives) {
  Put("dos/Qv/quorvel.exe");
  Put("my games/ART/logo.ans");
  fs::create_directories(fs::path(places_.currentFolder) / "floppy");
  Put(".dosbox/dosbox-0.74-2.conf", "[autoexec]\nmount c /nowhere\n");
  Put(".dosbox/dosbox-0.74-10.conf",
      "[sdl]\nfullscreen=false\n[autoexec]\n# comment\nmount c ~/dos\n"
      "mount a \"" +
          places_.home + "/my games\" -t floppy\nmount b floppy\nc:\ncd qv\n");
  struct Case {
    const char* name;
    std::string hostPath;
    int line;
  };
  const Case kCases[] = {
      {"C:\\QV\\QUORVEL.EXE", places_.home + "/dos/Qv/quorvel.exe", 5},
      {"c:qv\\quorvel.exe", places_.home + "/dos/Qv/quorvel.exe", 5},  // the root, not QV
      {"C:/QV/../../../QV/QUORVEL.EXE", places_.home + "/dos/Qv/quorvel.exe", 5},  // never above
      {"A:\\ART\\LOGO.ANS", places_.home + "/my games/ART/logo.ans", 6},
      {"B:\\X.ANS", places_.currentFolder + "/floppy/X.ANS", 7},
      {"C:\\QV\\MISSING.EXE", places_.home + "/dos/Qv/MISSING.EXE", 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const NameResolution resolved = Resolve(c.name);
    ASSERT_TRUE(resolved.ok) << resolved.problem;
    EXPECT_EQ(resolved.name.kind, ResolvedName::Kind::kHostFile);
    EXPECT_EQ(resolved.name.hostPath, c.hostPath);
    EXPECT_EQ(resolved.name.conf, "~/.dosbox/dosbox-0.74-10.conf");
    EXPECT_EQ(resolved.name.line, c.line);
    EXPECT_EQ(resolved.name.writeRefusal, "");
  }
  const NameResolution unmounted = Resolve("E:\\QV\\QUORVEL.EXE");
  EXPECT_FALSE(unmounted.ok);
  EXPECT_EQ(unmounted.problem, "drive E: is not mounted in ~/.dosbox/dosbox-0.74-10.conf");
}

TEST_F(DosDrivesTest, NamesWithoutADriveLetterAreHostPaths) {
  Put(".dosbox/dosbox-0.74-3.conf", "[autoexec]\nmount c ~/dos\n");
  fs::create_directories(fs::path(places_.currentFolder) / "C:");
  for (const char* name : {"QV/QUORVEL.EXE", "./C:\\X.EXE", "/tmp/x"}) {
    const NameResolution resolved = Resolve(name);
    ASSERT_TRUE(resolved.ok) << name;
    EXPECT_EQ(resolved.name.drive, 0);
    EXPECT_EQ(resolved.name.conf, "");
  }
  EXPECT_EQ(Resolve("./C:\\X.EXE").name.hostPath, "./C:/X.EXE");
}

// DOSBox Staging's file below the configuration home, DOSBox-X's highest version, and
// dosemu's C:, each a machine of its own: agreeing or silent machines are no conflict,
// machines that mount a drive to different places are refused, naming both.
TEST_F(DosDrivesTest, SeveralMachinesMustNotDisagree) {
  Folder("dos");
  Folder("other");
  Put(".config/dosbox/dosbox-staging.conf", "[autoexec]\nmount c ~/dos\nmount d ~/other\n");
  Put(".config/dosbox-x/dosbox-x-0.83.9.conf", "[autoexec]\nmount d ~/dos\n");
  Put(".config/dosbox-x/dosbox-x-2024.03.01.conf",
      "[autoexec]\nmount c " + places_.home + "/dos/\n");
  const NameResolution agreed = Resolve("C:\\A.EXE");
  ASSERT_TRUE(agreed.ok) << agreed.problem;
  EXPECT_EQ(agreed.name.conf, "~/.config/dosbox/dosbox-staging.conf");

  EXPECT_TRUE(Resolve("D:\\A.EXE").ok);  // the old DOSBox-X file is not read
  Folder(".dosemu/drive_c");
  const NameResolution disagreed = Resolve("C:\\A.EXE");
  EXPECT_FALSE(disagreed.ok);
  EXPECT_EQ(disagreed.problem,
            "drive C: is mounted differently in ~/.config/dosbox/dosbox-staging.conf (line 2: "
            "mount c ~/dos) and ~/.dosemu/drive_c (dosemu's C:) (its C: folder); give "
            "--dosbox-conf FILE to say which machine is meant");
  // The configuration given decides alone.
  const std::string staging = places_.home + "/.config/dosbox/dosbox-staging.conf";
  EXPECT_TRUE(Resolve("C:\\A.EXE", {staging}).ok);
}

TEST_F(DosDrivesTest, TheCurrentFoldersDosboxConfTakesThePlaceOfTheUsersFiles) {
  Folder("dos");
  Put(".dosbox/dosbox-0.74-3.conf", "[autoexec]\nmount c ~/elsewhere\n");
  test_support::WriteText(fs::path(places_.currentFolder) / "dosbox.conf",
                          "[autoexec]\nmount c ../home/dos\n");
  const NameResolution resolved = Resolve("C:\\X.EXE");
  ASSERT_TRUE(resolved.ok) << resolved.problem;
  EXPECT_EQ(resolved.name.hostPath, places_.currentFolder + "/../home/dos/X.EXE");
}

TEST_F(DosDrivesTest, NoConfigurationAtAllSaysWhereItLooked) {
  const NameResolution resolved = Resolve("C:\\QV\\QUORVEL.EXE");
  EXPECT_FALSE(resolved.ok);
  EXPECT_EQ(resolved.problem,
            "no DOSBox configuration found; looked in ./dosbox.conf, "
            "~/.config/dosbox/dosbox-staging.conf, "
            "~/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf, "
            "~/.config/dosbox-x/dosbox-x-*.conf, "
            "~/.var/app/com.dosbox_x.DOSBox-X/config/dosbox-x/dosbox-x-*.conf, "
            "~/.dosbox/dosbox-*.conf and ~/.dosemu/drive_c; give --dosbox-conf FILE or a "
            "Linux path");
  const NameResolution missing = Resolve("C:\\X.EXE", {places_.home + "/none.conf"});
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.problem, "~/none.conf cannot be read (No such file or directory)");
}

// Read-only drives name the drive and the line; an overlay is read first, and a file only
// below it is not to be written.
TEST_F(DosDrivesTest, CdromReadOnlyAndOverlayDrivesSayWhatDosMayWrite) {
  Put("dos/QV/QUORVEL.EXE");
  Put("dos/BASE.TXT");
  Put("over/qv/quorvel.exe");
  Put("cd/SETUP.EXE");
  const std::string conf = Put("machine.conf",
                               "[autoexec]\nmount c ~/dos\nmount c ~/over -t overlay\n"
                               "mount d ~/cd -t cdrom -label GAME\nmount e ~/dos -ro\n");
  const NameResolution overlaid = Resolve("C:\\QV\\QUORVEL.EXE", {conf});
  ASSERT_TRUE(overlaid.ok) << overlaid.problem;
  EXPECT_EQ(overlaid.name.hostPath, places_.home + "/over/qv/quorvel.exe");
  EXPECT_EQ(overlaid.name.line, 3);
  EXPECT_EQ(overlaid.name.writeRefusal, "");

  const NameResolution below = Resolve("C:\\BASE.TXT", {conf});
  ASSERT_TRUE(below.ok);
  EXPECT_EQ(below.name.hostPath, places_.home + "/dos/BASE.TXT");
  EXPECT_NE(below.name.writeRefusal.find("not in drive C:'s overlay"), std::string::npos);

  const NameResolution cd = Resolve("D:\\SETUP.EXE", {conf});
  ASSERT_TRUE(cd.ok);
  EXPECT_EQ(cd.name.writeRefusal,
            "drive D: is a CD-ROM (~/machine.conf, line 4: mount d ~/cd -t cdrom -label GAME)");
  const NameResolution readOnly = Resolve("E:\\BASE.TXT", {conf});
  ASSERT_TRUE(readOnly.ok);
  EXPECT_EQ(readOnly.name.writeRefusal,
            "drive E: is mounted read-only (~/machine.conf, line 5: mount e ~/dos -ro)");
}

// The lines run in order: a second MOUNT of a mounted drive is refused by the emulator,
// MOUNT -u frees it, a folder that is not there mounts nothing; layered files join their
// sections; a line that cannot be read is named for the drive it bears on.
TEST_F(DosDrivesTest, LinesRunInOrderAcrossLayeredFiles) {
  Folder("one");
  Folder("two");
  const std::string base = Put("base.conf", "[autoexec]\nmount c ~/one\nmount c ~/two\n");
  const std::string game =
      Put("game.conf",
          "[autoexec]\nmount d ~/one\nmount -u d\nmount d ~/two\nmount e ~/gone\n"
          "mount f %GAMES%\\f\n");
  EXPECT_EQ(Resolve("C:\\X", {base, game}).name.hostPath, places_.home + "/one/X");
  EXPECT_EQ(Resolve("D:\\X", {base, game}).name.hostPath, places_.home + "/two/X");
  EXPECT_EQ(Resolve("D:\\X", {base, game}).name.conf, "~/game.conf");
  const NameResolution gone = Resolve("E:\\X", {base, game});
  EXPECT_FALSE(gone.ok);
  EXPECT_EQ(gone.problem,
            "drive E: is not mounted in ~/base.conf over ~/game.conf "
            "(~/game.conf, line 5: mount e ~/gone, where " +
                places_.home + "/gone is no folder)");
  const NameResolution variable = Resolve("F:\\X", {base, game});
  EXPECT_FALSE(variable.ok);
  EXPECT_EQ(variable.problem,
            "drive F: cannot be told: ~/game.conf, line 6: mount f %GAMES%\\f (the variable "
            "%GAMES% has its value only inside the emulator)");
  // DOSBox Staging's "overwrite" keeps only the last file's section.
  const std::string overwrite =
      Put("overwrite.conf", "[dosbox]\nautoexec_section = overwrite\n[autoexec]\nmount d ~/one\n");
  EXPECT_FALSE(Resolve("C:\\X", {base, overwrite}).ok);
  EXPECT_EQ(Resolve("D:\\X", {base, overwrite}).name.hostPath, places_.home + "/one/X");
}

// An image drive resolves to the image and the path inside it; an image named by a DOS
// path is found through the folder drive that holds it.
TEST_F(DosDrivesTest, ImageDrivesNameTheImageAndThePathInsideIt) {
  Put("dos/IMAGES/hdd.img");
  Put("cd one.iso");
  const std::string conf = Put("machine.conf",
                               "[autoexec]\nmount c ~/dos\nimgmount d \"~/cd one.iso\" -t iso\n"
                               "imgmount a c:\\images\\HDD.IMG -t floppy\n");
  const NameResolution floppy = Resolve("A:\\CAPS\\LOGO.ANS", {conf});
  ASSERT_TRUE(floppy.ok) << floppy.problem;
  EXPECT_EQ(floppy.name.kind, ResolvedName::Kind::kImageFile);
  EXPECT_EQ(floppy.name.images, std::vector<std::string>{places_.home + "/dos/IMAGES/hdd.img"});
  EXPECT_EQ(floppy.name.pathInImage, "\\CAPS\\LOGO.ANS");
  EXPECT_EQ(floppy.name.imageType, "floppy");
  EXPECT_EQ(floppy.name.imageOptions, (std::vector<std::string>{"-t", "floppy"}));
  EXPECT_EQ(floppy.name.line, 4);
  EXPECT_EQ(floppy.name.writeRefusal, "");
  const NameResolution cd = Resolve("d:setup.exe", {conf});
  ASSERT_TRUE(cd.ok);
  EXPECT_EQ(cd.name.images, std::vector<std::string>{places_.home + "/cd one.iso"});
  EXPECT_EQ(cd.name.pathInImage, "\\setup.exe");
  EXPECT_NE(cd.name.writeRefusal.find("drive D: is a CD-ROM"), std::string::npos);
}

// Without a home folder no user's file is looked for, and "~" leads nowhere, never to a
// folder named "~" here.
TEST_F(DosDrivesTest, WithoutAHomeFolderNothingIsGuessed) {
  const std::string conf = Put("machine.conf", "[autoexec]\nmount c ~/dos\nmount d ~nosuchuser\n");
  fs::create_directories(fs::path(places_.currentFolder) / "~" / "dos");
  places_.home.clear();
  places_.configHome.clear();
  const NameResolution none = Resolve("C:\\X");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.problem,
            "no DOSBox configuration found; looked in ./dosbox.conf; give "
            "--dosbox-conf FILE or a Linux path");
  const NameResolution tilde = Resolve("C:\\X", {conf});
  EXPECT_FALSE(tilde.ok);
  EXPECT_NE(tilde.problem.find("where \"~\" (no home folder known) is no folder"),
            std::string::npos)
      << tilde.problem;
  EXPECT_FALSE(Resolve("D:\\X", {conf}).ok);
}

TEST(EmulatorConfigs, VersionsSortByTheirNumbers) {
  EXPECT_TRUE(VersionBefore("0.74-3", "0.74-10"));
  EXPECT_TRUE(VersionBefore("0.74", "0.74-3"));
  EXPECT_TRUE(VersionBefore("0.83.9", "2024.03.01"));
  EXPECT_FALSE(VersionBefore("0.74-10", "0.74-3"));
  EXPECT_FALSE(VersionBefore("0.74", "0.74"));
  EXPECT_EQ(ShownPath("/home/u/.dosbox/x.conf", "/home/u"), "~/.dosbox/x.conf");
  EXPECT_EQ(ShownPath("/home/user2/x", "/home/u"), "/home/user2/x");
}

}  // namespace
}  // namespace pc
