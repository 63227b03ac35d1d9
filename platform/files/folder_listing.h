// Reading a folder's entries: every listing the files library makes goes through here and is
// counted, since a listing costs in proportion to the folder and a run over many files in
// one folder must not make one per file.
#pragma once

#include <dirent.h>

#include <string>

namespace pc {

// opendir(3) of path ("." when empty), counted; closedir(3) it as usual.
DIR* OpenFolderListing(const std::string& path);

// How many listings the process has opened so far.
long FolderListingCount();

}  // namespace pc
