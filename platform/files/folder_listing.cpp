// The counted folder listing (see folder_listing.h).
#include "platform/files/folder_listing.h"

namespace pc {
namespace {

long listings = 0;

}  // namespace

DIR* OpenFolderListing(const std::string& path) {
  ++listings;
  return opendir(path.empty() ? "." : path.c_str());
}

long FolderListingCount() {
  return listings;
}

}  // namespace pc
