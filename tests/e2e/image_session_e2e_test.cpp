// Two cfgutil sessions on one editor file inside a disk image, as a user runs them: the
// interactive one in a terminal holds the image open while --set saves into it (another
// cfgutil is no holder that keeps a save out), and its own save then keeps both changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/fat_images.h"
#include "tmux_pane.h"

namespace {

using e2e::BuildPath;
using e2e::TmuxPane;

int RunIn(const std::string& dir, const std::string& command) {
  const int status = std::system(
      ("cd " + fat_images::Quote(dir) + " && " + command + " </dev/null >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ImageSessions, AnotherSessionsSaveIntoTheImageIsMerged) {
  if (!e2e::TmuxPresent()) GTEST_SKIP() << e2e::kNoTmux;
  const std::string missing = fat_images::MissingTools();
  if (!missing.empty()) GTEST_SKIP() << missing;
  TmuxPane pane;
  const std::string image = pane.PathOf("disk.img");
  ASSERT_TRUE(fat_images::MakeImage(fat_images::kFloppy, image));
  ASSERT_TRUE(fat_images::MakeFolder(fat_images::kFloppy, image, "QV"));
  ASSERT_EQ(RunIn(pane.dir(), BuildPath("make_demo_exe") + " --long QUORVEL.EXE"), 0);
  ASSERT_TRUE(
      fat_images::CopyIn(fat_images::kFloppy, image, pane.PathOf("QUORVEL.EXE"), "QV/QUORVEL.EXE"));
  // What the image must hold at the end: both sessions' changes.
  ASSERT_EQ(RunIn(pane.dir(), BuildPath("cfgutil") +
                                  " --set pageLayers=4 --set 'colorSet.color.03=white on blue'"
                                  " QUORVEL.EXE"),
            0);
  const std::vector<uint8_t> expected = pane.ReadFile("QUORVEL.EXE");

  pane.Start(BuildPath("cfgutil"), {"disk.img::QV\\QUORVEL"});
  ASSERT_TRUE(pane.WaitFor("Quit/Save")) << pane.Screen();
  ASSERT_EQ(
      RunIn(pane.dir(), BuildPath("cfgutil") +
                            " --set 'colorSet.color.03=white on blue' 'disk.img::QV\\QUORVEL'"),
      0);
  // Memory usage: change the page layers to 4, keep the animation entries.
  pane.Type("m");
  ASSERT_TRUE(pane.WaitFor("Do you wish to change anything?")) << pane.Screen();
  pane.Type("y");
  ASSERT_TRUE(pane.WaitFor("Enter number of page layers")) << pane.Screen();
  pane.Type("4");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor("Enter number animation entries")) << pane.Screen();
  pane.Type("16000");
  pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor("(using 32768 bytes)")) << pane.Screen();
  pane.Type("n");
  ASSERT_TRUE(pane.WaitFor("Quit/Save")) << pane.Screen();
  pane.Type("q");
  ASSERT_TRUE(pane.WaitFor("Save changes? (Y/N)")) << pane.Screen();
  pane.Type("y");
  EXPECT_EQ(pane.WaitExit(), 0) << pane.Screen();
  EXPECT_EQ(fat_images::CopyOut(fat_images::kFloppy, image, "QV/QUORVEL.EXE"), expected);
  EXPECT_TRUE(fat_images::FsckClean(fat_images::kFloppy, image));
}

}  // namespace
