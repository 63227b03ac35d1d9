// For the tests of torvane's save: what a save writes, the open, read and save of a file as
// the converter makes them, and a FAT drive image mounted through fusefat for a test's
// length.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/text_file.h"
#include "torvane/capture_text.h"

namespace torvane_test {

// What a save of bytes over a file that held loaded writes, with the converter's mark.
inline pc::Replacement NewText(std::string_view bytes, std::string_view loaded) {
  return {bytes, loaded, torvane::kTemporaryMark};
}

// Opens path as the converter does, reads it, and saves bytes over it; *kept, when given,
// receives what the save left alone.
inline bool OpenAndSave(const std::string& path, const std::string& bytes, int* error,
                        std::vector<pc::KeptTemporaryFile>* kept = nullptr) {
  pc::TextFile file;
  std::string loaded;
  bool saved = pc::OpenForReading(path, &file, error) &&
               pc::ReadAll(file, 1 << 20, &loaded, error) &&
               pc::SaveReplacing(file, NewText(bytes, loaded), error);
  if (kept != nullptr) *kept = file.keptTemporaryFiles;
  pc::ReleaseTextFile(file);
  return saved;
}

// A FAT drive image in folder, mounted with fusefat at folder/mnt where it can be (as root,
// with fusefat and mkfs.fat installed, /dev/fuse there): no modes, no owners, no unnamed
// files, no exchange, no links, times in 2-second steps. Unmounted at the end.
class FatDrive {
 public:
  explicit FatDrive(const std::string& folder) : mount_(folder + "/mnt") {
    const std::string image = folder + "/drive.img";
    mounted_ = mkdir(mount_.c_str(), 0755) == 0 &&
               std::system(("mkfs.fat -C " + image + " 1024 >/dev/null 2>&1 && fusefat -o rw+ " +
                            image + " " + mount_ + " >/dev/null 2>&1")
                               .c_str()) == 0;
  }
  ~FatDrive() {
    if (mounted_)
      std::system(("fusermount -u " + mount_ + " 2>/dev/null || umount " + mount_).c_str());
  }
  FatDrive(const FatDrive&) = delete;
  FatDrive& operator=(const FatDrive&) = delete;

  bool mounted() const { return mounted_; }
  std::string PathOf(const std::string& name) const { return mount_ + "/" + name; }

  void Write(const std::string& name, const std::string& bytes) const {
    if (std::FILE* out = std::fopen(PathOf(name).c_str(), "w")) {
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    }
  }
  std::string Read(const std::string& name) const {
    std::string content;
    if (std::FILE* in = std::fopen(PathOf(name).c_str(), "r")) {
      char buffer[256];
      for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        content.append(buffer, got);
      std::fclose(in);
    }
    return content;
  }
  // The names on the drive but "." and "..".
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* listing = opendir(mount_.c_str())) {
      while (const dirent* entry = readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
          names.push_back(entry->d_name);
      closedir(listing);
    }
    return names;
  }

 private:
  std::string mount_;
  bool mounted_ = false;
};

}  // namespace torvane_test
