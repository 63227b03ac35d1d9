// The names of a save's temporary files, and what a save does with a file it finds at one:
// the name tells which program made it and which file it was saving, so that a file left
// by a save that was killed can be known as such, and nothing else is ever taken for one.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace pc {

// The attempts at a temporary name for one save: the usual name, then the same with "-1",
// "-2" and so on, for when the ones before are in the way.
constexpr int kTemporaryNameAttempts = 10;

// The temporary name of attempt 0 to kTemporaryNameAttempts - 1 for the file named entry,
// in a folder whose names take at most nameMax bytes: ".", the entry (its end cut off where
// the whole would be too long, never inside a UTF-8 character), ".", the program's mark, "-"
// and the hash of the whole entry in eight hex digits, then "-" and the attempt after the
// first: ".cap.ans.torvane-1c2a7d3e". Hidden, as the files a program keeps for itself are.
std::string TemporaryNameFor(std::string_view entry, std::string_view mark, int attempt,
                             std::size_t nameMax);

// What a save does with a file at its temporary name. Only a leftover is removed: a plain
// file of the caller's own with one link, other than the file being saved, that nothing
// touched (content or inode) for leftoverSeconds. One touched since is kept, as it may be
// another save's at work now (on a file system without locks two saves of one file may
// run together); anything else is kept, as it is not what a save of the caller's leaves.
enum class AtTemporaryName { kLeftover, kMayBeInUse, kNotALeftover };
AtTemporaryName JudgeTemporaryFile(const struct stat& found, const struct stat& saved, uid_t caller,
                                   time_t now, int leftoverSeconds);

}  // namespace pc
