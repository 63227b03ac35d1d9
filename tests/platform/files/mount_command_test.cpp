// MOUNT and IMGMOUNT lines as the emulators read them, and the configuration file's
// sections, comments and layering.
#include "platform/files/mount_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/dosbox_conf.h"

namespace pc {
namespace {

// Feeds single command lines to ReadMountCommand and whole configuration texts to ParseDosboxConf,
// then compares the fields that come back. A line that mounts nothing is expected as kNone, and
// one that cannot be followed as kUnreadable with a text in problem. The configuration tests first
// turn a text into numbered autoexec lines, then hand several parsed files to LayeredAutoexec in
// order, where a later file can displace the lines of an earlier one. Contents are passed in as
// strings, and the path beside them serves the layering test as a label.
TEST(MountCommand, ReadsEachFormAsTheEmulatorDoes) {
  struct Case {
    const char* line;
    MountKind kind;
    // The letter is expected in upper case however it was typed. It is 0 for a line that is no
    // mount and for an unreadable one whose drive cannot be told: "mount cd ~/dos" gives 0, while
    // "mount c %HOME%/dos" is unreadable but still gives 'C'.
    char drive;
    std::string folder;
    // Defaults to false, so a row names it just where -ro must take effect. In "@mount c ~/dos>nul
    // -ro" the redirection takes out ">nul" and nothing more, so the option behind it still
    // counts.
    bool readOnly = false;
  };
  const Case kCases[] = {
      {"mount c ~/dos", MountKind::kFolder, 'C', "~/dos"},
      {"MOUNT C: /home/u/dos", MountKind::kFolder, 'C', "/home/u/dos"},
      {"@mount d \"/home/u/my cd\" -t cdrom", MountKind::kCdrom, 'D', "/home/u/my cd"},
      {"z:\\mount.com a floppy -t FLOPPY -label DISK1", MountKind::kFloppy, 'A', "floppy"},
      {"mount -t overlay c ~/overlay", MountKind::kOverlay, 'C', "~/overlay"},
      {"mount e games -ro -freesize 200", MountKind::kFolder, 'E', "games", true},
      {"mount \"c\" \"-odd name\"", MountKind::kFolder, 'C', "-odd name"},  // quoted: no option
      {"mount -u c", MountKind::kUnmount, 'C', ""},
      {"mount c -u", MountKind::kUnmount, 'C', ""},
      {"mount", MountKind::kNone, 0, ""},    // lists the drives
      {"mount c", MountKind::kNone, 0, ""},  // tells what C: is
      {"c:", MountKind::kNone, 0, ""},
      {"cd \\qv", MountKind::kNone, 0, ""},
      {"rem mount c ~/old", MountKind::kNone, 0, ""},
      {"imgmount 2 hdd.img -size 512,63,16,520 -fs none", MountKind::kNone, 0, ""},
      // The shell takes a redirection out of the line before MOUNT sees it.
      {"mount c ~/dos > nul", MountKind::kFolder, 'C', "~/dos"},
      {"@mount c ~/dos>nul -ro", MountKind::kFolder, 'C', "~/dos", true},
      {"mount c ~/dos >> \"my log.txt\"", MountKind::kFolder, 'C', "~/dos"},
      {"mount c \"~/a>b\"", MountKind::kFolder, 'C', "~/a>b"},
      // What cannot be followed is named, never guessed.
      {"mount c %HOME%/dos", MountKind::kUnreadable, 'C', ""},
      {"mount c /home/u/my dos", MountKind::kUnreadable, 'C', ""},
      {"mount c ~/dos -t network", MountKind::kUnreadable, 'C', ""},
      {"mount c ~/dos -fancy", MountKind::kUnreadable, 'C', ""},
      {"mount c \"~/dos", MountKind::kUnreadable, 'C', ""},
      {"mount cd ~/dos", MountKind::kUnreadable, 0, ""},
      {"mount c \"\"", MountKind::kUnreadable, 'C', ""},
      {"if exist c:\\x mount d ~/cd", MountKind::kUnreadable, 0, ""},
      {"mount c ~/dos | more", MountKind::kUnreadable, 'C', ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const MountCommand command = ReadMountCommand(c.line);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.drive, c.drive);
    EXPECT_EQ(command.folder, c.folder);
    EXPECT_EQ(command.readOnly, c.readOnly);
    // Checks both directions at once: an unreadable line must say why, and any other kind must
    // leave problem empty.
    EXPECT_EQ(command.kind == MountKind::kUnreadable, !command.problem.empty()) << command.problem;
  }
  // The message must quote the part that stopped the reading, not just report a failure.
  EXPECT_NE(ReadMountCommand("mount c %HOME%/dos").problem.find("%HOME%"), std::string::npos);
  EXPECT_NE(ReadMountCommand("mount c ~/dos -fancy").problem.find("-fancy"), std::string::npos);
  using namespace std::string_literals;
  // The s suffix keeps the zero byte and what follows it in the string. Passed as a plain char
  // pointer, the text would end at "dos" and look like an ordinary folder mount.
  EXPECT_EQ(ReadMountCommand("mount c dos\0/../../etc"s).kind, MountKind::kUnreadable);
}

TEST(MountCommand, ImgmountKeepsImagesTypeFileSystemAndSize) {
  const MountCommand cd = ReadMountCommand("imgmount d \"cd one.iso\" cd2.cue -t iso");
  EXPECT_EQ(cd.kind, MountKind::kImage);
  EXPECT_EQ(cd.drive, 'D');
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  // The quotes are gone from the first name, its space is kept, and the images stay in written
  // order.
  EXPECT_EQ(cd.images, (std::vector<std::string>{"cd one.iso", "cd2.cue"}));
  EXPECT_EQ(cd.imageType, "iso");
  const MountCommand hdd =
      ReadMountCommand("IMGMOUNT C c:\\images\\hdd.img -T hdd -FS fat -size 512,63,16,142 -ro");
  EXPECT_EQ(hdd.kind, MountKind::kImage);
  EXPECT_EQ(hdd.images, std::vector<std::string>{"c:\\images\\hdd.img"});
  // Found through -T, as the file system is through -FS: option names match in either case.
  EXPECT_EQ(hdd.imageType, "hdd");
  EXPECT_EQ(hdd.fileSystem, "fat");
  EXPECT_EQ(hdd.size, "512,63,16,142");
  EXPECT_TRUE(hdd.readOnly);
  // The switches and their values are also kept as typed, in order and with their case, while the
  // drive and the image path are left out.
  EXPECT_EQ(hdd.options,
            (std::vector<std::string>{"-T", "hdd", "-FS", "fat", "-size", "512,63,16,142", "-ro"}));
  EXPECT_EQ(ReadMountCommand("imgmount a disk.img -t tape").kind, MountKind::kUnreadable);
  EXPECT_EQ(ReadMountCommand("imgmount -u a").kind, MountKind::kUnmount);
}

TEST(DosboxConf, AutoexecLinesKeepTheirNumbersAndSkipComments) {
  const DosboxConf conf = ParseDosboxConf("x.conf",
                                          "[sdl]\n"
                                          "mount c /not/autoexec\n"
                                          "[AutoExec]\r\n"
                                          "# Lines in this section will be run at startup.\n"
                                          "% also a comment\n"
                                          "\n"
                                          "   mount c ~/dos   \r\n"
                                          "[dosbox]\n"
                                          "autoexec_section = Overwrite\n"
                                          "[autoexec]\n"
                                          "c:\n");
  // The mount under [sdl] does not count, and the second [autoexec] section adds to the first
  // instead of replacing it. This must be an ASSERT, because the lines below index the vector.
  ASSERT_EQ(conf.autoexec.size(), 2u);
  EXPECT_EQ(conf.autoexec[0].number, 7);
  // Leading and trailing blanks are trimmed, and so is the carriage return of a CRLF ending.
  EXPECT_EQ(conf.autoexec[0].text, "mount c ~/dos");
  EXPECT_EQ(conf.autoexec[1].number, 11);
  // The value was written "Overwrite"; it is stored in lower case.
  EXPECT_EQ(conf.autoexecSection, "overwrite");
}

TEST(DosboxConf, LayeredSectionsJoinUnlessTheLastSettingOverwrites) {
  const DosboxConf base = ParseDosboxConf("base", "[autoexec]\nmount c a\n");
  const DosboxConf game = ParseDosboxConf("game", "[autoexec]\nmount d b\n");
  const DosboxConf over =
      ParseDosboxConf("over", "[dosbox]\nautoexec_section=overwrite\n[autoexec]\nmount e c\n");
  const DosboxConf settingsOnly = ParseDosboxConf("settings", "[cpu]\ncycles=max\n");
  // Copies path and text out through the pointers in LayeredLine, so the comparison sees which
  // file a line came from as well as the order.
  const auto texts = [](const std::vector<LayeredLine>& lines) {
    std::vector<std::string> result;
    for (const LayeredLine& line : lines) result.push_back(line.conf->path + ":" + line.line->text);
    return result;
  };
  EXPECT_EQ(texts(LayeredAutoexec({base, game})),
            (std::vector<std::string>{"base:mount c a", "game:mount d b"}));
  // The setting and the section stand in the same file: "over" drops the line of "base" and keeps
  // its own.
  EXPECT_EQ(texts(LayeredAutoexec({base, over})), std::vector<std::string>{"over:mount e c"});
  // A file without an [autoexec] section overwrites nothing.
  EXPECT_EQ(texts(LayeredAutoexec({over, settingsOnly})),
            std::vector<std::string>{"over:mount e c"});
}

}  // namespace
}  // namespace pc
