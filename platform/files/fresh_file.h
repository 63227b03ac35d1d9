// New files that nothing else can be made to stand for: created exclusively under a name
// that did not exist (never through a link planted at the name), in the first folder of a
// list where that can be done, the name shortened to what the folder's file system takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

// The folder a host path's file stands in ("." for a bare name), and the user's home
// folder (HOME; empty when unset).
std::string FolderOf(const std::string& hostPath);
std::string HomeFolder();

// Writes the bytes into a new file of the first folder that takes one, under the name
// stem + mark + "-" + N + suffix for the first N from 1 that no file, link or folder has yet
// (O_CREAT | O_EXCL | O_NOFOLLOW), the stem cut short so that the whole name stays within
// the longest name the folder's file system takes; the mark, which says what the file is,
// is never cut. The file is flushed to the disk before
// it counts as written. Returns its path, or an empty string when no folder took it
// (*hostError: the last folder's error).
std::string WriteFreshFile(const std::vector<std::string>& folders, std::string_view stem,
                           std::string_view mark, std::string_view suffix, std::string_view bytes,
                           int* hostError);

}  // namespace pc
