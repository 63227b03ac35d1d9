// The temporary names of a save, and which file found at one is a leftover to remove.
#include "platform/files/temporary_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace pc {
namespace {

// Checks how a temporary name is built from an entry name, and how a file found under such a name
// is judged. The name tests compare exact strings, because the cut and the hash must come out the
// same on each run. The verdict test fills in stat records by hand, so owner, age and file type
// can vary without touching a disk.
TEST(TemporaryName, CarriesTheNameTheMarkAndTheHashOfTheName) {
  struct Case {
    const char* what;
    std::string entry;
    int attempt;
    // The limit counts bytes, not characters. The dot, ".torvane-" and eight hash digits take 18
    // of them, so 255 leaves 237 for the entry and 24 leaves 6, "captur". With 22 the fourth byte
    // would split the two-byte character, so the name stops at "caf" and is 21 long.
    std::size_t nameMax;
    std::string name;
  };
  const Case cases[] = {
      {"the usual name", "cap.ans", 0, 255, ".cap.ans.torvane-b743066d"},
      {"a later attempt", "cap.ans", 2, 255, ".cap.ans.torvane-b743066d-2"},
      {"a name as long as names get: its end cut off, the hash of the whole", std::string(255, 'a'),
       0, 255, "." + std::string(237, 'a') + ".torvane-d2fda126"},
      {"a file system of short names", "capture.ans", 0, 24, ".captur.torvane-0a3eb687"},
      {"never cut inside a UTF-8 character", "caf\xC3\xA9.ans", 0, 22, ".caf.torvane-27226a6f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = TemporaryNameFor(c.entry, "torvane", c.attempt, c.nameMax);
    EXPECT_EQ(name, c.name);
    EXPECT_LE(name.size(), c.nameMax);
  }
  // Two names that share their first 237 bytes still get names of their own.
  EXPECT_NE(TemporaryNameFor(std::string(254, 'a') + "x", "torvane", 0, 255),
            TemporaryNameFor(std::string(254, 'a') + "y", "torvane", 0, 255));
}

TEST(TemporaryName, OnlyTheCallersOwnPlainFileLeftAloneLongEnoughIsALeftover) {
  constexpr time_t kNow = 1'800'000'000;
  // The limit itself counts as old enough: a file touched exactly 600 seconds ago is a leftover.
  constexpr int kAge = 600;
  // Device and inode are what identify the file being saved; the row with inode 100 on device 8
  // matches both and must never be taken for a leftover.
  struct stat saved {};
  saved.st_dev = 8;
  saved.st_ino = 100;
  const auto found = [](mode_t type, nlink_t links, uid_t owner, ino_t inode, time_t touched) {
    struct stat status {};
    status.st_mode = type | 0600;
    status.st_nlink = links;
    status.st_uid = owner;
    status.st_dev = 8;
    status.st_ino = inode;
    status.st_mtime = touched;
    status.st_ctime = touched;
    return status;
  };
  struct Case {
    const char* what;
    struct stat status;
    AtTemporaryName verdict;
  };
  // Its contents are 605 seconds old but its inode changed 5 seconds ago, so the modification time
  // alone is not enough to call it abandoned.
  struct stat changedLately = found(S_IFREG, 1, 1000, 7, kNow - kAge - 5);
  changedLately.st_ctime = kNow - 5;  // its inode changed a moment ago (chmod, a link)
  const Case cases[] = {
      {"left alone for 10 minutes", found(S_IFREG, 1, 1000, 7, kNow - kAge),
       AtTemporaryName::kLeftover},
      {"written a moment ago", found(S_IFREG, 1, 1000, 7, kNow - 5), AtTemporaryName::kMayBeInUse},
      {"its inode changed a moment ago", changedLately, AtTemporaryName::kMayBeInUse},
      {"another user's", found(S_IFREG, 1, 0, 7, kNow - kAge), AtTemporaryName::kNotALeftover},
      {"with a second link", found(S_IFREG, 2, 1000, 7, kNow - kAge),
       AtTemporaryName::kNotALeftover},
      {"a folder", found(S_IFDIR, 1, 1000, 7, kNow - kAge), AtTemporaryName::kNotALeftover},
      {"a symbolic link", found(S_IFLNK, 1, 1000, 7, kNow - kAge), AtTemporaryName::kNotALeftover},
      {"the file being saved", found(S_IFREG, 1, 1000, 100, kNow - kAge),
       AtTemporaryName::kNotALeftover},
  };
  for (const Case& c : cases) {
    // 1000 is the caller's user id, which the owner in the record has to equal; even root's file,
    // owner 0, is refused.
    EXPECT_EQ(JudgeTemporaryFile(c.status, saved, 1000, kNow, kAge), c.verdict) << c.what;
  }
}

}  // namespace
}  // namespace pc
