// What killed saves leave and what a later save does with it: only a temporary file of a
// save of the same file, the user's own, left alone for 10 minutes, is removed; the user's
// files that look like one stay, whatever their age; anything unsure is kept and told,
// with the way to remove it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/temporary_name.h"
#include "platform/headless/test_hooks.h"
#include "support/text_save.h"
#include "support/torvane_process.h"

namespace {

using torvane_test::ErrorsApart;
using torvane_test::OpenAndSave;
using torvane_test::ScratchDir;
using torvane_test::TorvaneProcess;

// The temporary names of the saves of "cap.ans": the mark, the hash of the name, and the
// attempt after the first.
const std::string kFirstName = ".cap.ans.torvane-b743066d";
const std::string kSecondName = kFirstName + "-1";

// The folder's path as the save names it (where symbolic links lead).
std::string RealPathOf(const ScratchDir& dir, const std::string& name) {
  return std::filesystem::canonical(dir.path()).string() + "/" + name;
}

TEST(SaveLeftovers, OnlyAnOldLeftoverOfASaveOfTheSameFileIsRemoved) {
  ScratchDir dir;
  dir.Write("cap.ans", "old");
  // The user's files that look like temporary files of a save, and another file's.
  const std::vector<std::string> usersFiles = {
      ".save-backup",
      ".save-notes1",
      ".save-abc123",
      ".cap.ans.torvane-backup",
      ".cap.ans.torvane-b743066e",
      ".cap.ans.torvane-b743066d-x",
      ".other.ans.torvane-58e1fed9",
  };
  for (const std::string& name : usersFiles) dir.Write(name, "the user's " + name);
  dir.Write(kFirstName, "left by a killed save");
  std::vector<std::string> names = usersFiles;
  names.push_back("cap.ans");

  // A moment after the kill the leftover may still be another save's: it is kept and told,
  // and the save goes on under the next name.
  int error = 0;
  std::vector<pc::KeptTemporaryFile> kept;
  ASSERT_TRUE(OpenAndSave(dir.PathOf("cap.ans"), "new", &error, &kept)) << error;
  EXPECT_EQ(dir.Read("cap.ans"), "new");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].path, RealPathOf(dir, kFirstName));
  EXPECT_TRUE(kept[0].mayBeInUse);
  names.push_back(kFirstName);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(dir.Names(), names);

  // Ten minutes later it goes; the look-alikes stay, as they are.
  pc::SetSaveClockAhead(pc::kLeftoverSeconds);
  ASSERT_TRUE(OpenAndSave(dir.PathOf("cap.ans"), "newer", &error, &kept)) << error;
  pc::SetSaveClockAhead(0);
  EXPECT_EQ(dir.Read("cap.ans"), "newer");
  EXPECT_TRUE(kept.empty());
  names.erase(std::find(names.begin(), names.end(), kFirstName));
  EXPECT_EQ(dir.Names(), names);
  for (const std::string& name : usersFiles) EXPECT_EQ(dir.Read(name), "the user's " + name);
}

// What stands at the temporary name and is not a plain file of the caller's own with one
// link is never removed, however old: it is kept and told, and the next name taken.
TEST(SaveLeftovers, WhatIsNotALeftoverOfTheCallersIsKeptAndTold) {
  struct Case {
    const char* what;
    void (*put)(const ScratchDir&);
  };
  const Case cases[] = {
      {"another user's file",
       [](const ScratchDir& d) {
         d.Write(kFirstName, "theirs");
         ASSERT_EQ(chown(d.PathOf(kFirstName).c_str(), 65534, 65534), 0);
       }},
      {"a file with a second link",
       [](const ScratchDir& d) {
         d.Write("kept.txt", "linked");
         ASSERT_EQ(link(d.PathOf("kept.txt").c_str(), d.PathOf(kFirstName).c_str()), 0);
       }},
      {"a folder",
       [](const ScratchDir& d) { ASSERT_EQ(mkdir(d.PathOf(kFirstName).c_str(), 0755), 0); }},
      {"a symbolic link",
       [](const ScratchDir& d) { ASSERT_EQ(symlink("cap.ans", d.PathOf(kFirstName).c_str()), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("cap.ans", "old");
    c.put(dir);
    const std::vector<std::string> before = dir.Names();
    pc::SetSaveClockAhead(10 * pc::kLeftoverSeconds);
    int error = 0;
    std::vector<pc::KeptTemporaryFile> kept;
    EXPECT_TRUE(OpenAndSave(dir.PathOf("cap.ans"), "new", &error, &kept)) << error;
    pc::SetSaveClockAhead(0);
    EXPECT_EQ(dir.Read("cap.ans"), "new");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].path, RealPathOf(dir, kFirstName));
    EXPECT_FALSE(kept[0].mayBeInUse);
    EXPECT_EQ(dir.Names(), before);
  }
}

// Every temporary name in the way: the save gives up before anything is replaced.
TEST(SaveLeftovers, ASaveWithEveryNameInTheWayReplacesNothing) {
  ScratchDir dir;
  dir.Write("cap.ans", "old");
  dir.Write(kFirstName, "in the way");
  for (int attempt = 1; attempt < pc::kTemporaryNameAttempts; ++attempt) {
    dir.Write(kFirstName + "-" + std::to_string(attempt), "in the way");
  }
  const std::vector<std::string> before = dir.Names();
  int error = 0;
  std::vector<pc::KeptTemporaryFile> kept;
  EXPECT_FALSE(OpenAndSave(dir.PathOf("cap.ans"), "new", &error, &kept));
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(kept.size(), static_cast<std::size_t>(pc::kTemporaryNameAttempts));
  EXPECT_EQ(dir.Read("cap.ans"), "old");
  EXPECT_EQ(dir.Names(), before);
}

// The converter tells each kept file on standard error, once its progress line is over,
// with the command that removes it; the conversion itself is not held up.
TEST(SaveLeftovers, TheConverterTellsAKeptFileAndHowToRemoveIt) {
  ScratchDir dir;
  dir.Write("cap.ans", torvane_test::kCapture);
  dir.Write(kFirstName, "left by a killed save");
  TorvaneProcess child(dir.path(), {"cap.ans"}, ErrorsApart());
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(),
            "\nConverting file: cap.ans\n\nLoading, Changing, Saving, Done.\n\n"
            "Conversion is complete!\n");
  const std::string path = RealPathOf(dir, kFirstName);
  EXPECT_EQ(child.errors(), "torvane: " + path +
                                ": left alone, an earlier save's temporary file touched in the "
                                "last 10 minutes, which a save may be using; if none is, "
                                "remove it: rm -- '" +
                                path + "'\n");
  EXPECT_EQ(dir.Read("cap.ans"), torvane_test::kConverted);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{kFirstName, "cap.ans"}));
}

}  // namespace
