// A fresh folder of the fuzz target's own to work in, made at start-up and removed with
// everything in it when the target ends, for targets that run a program on named files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

inline std::filesystem::path workDir;

// Makes the folder from the prefix and changes into it; aborts when it cannot.
inline void EnterFreshWorkDir(const char* prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) std::abort();
  workDir = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(workDir, ignored);
  });
}

}  // namespace fuzz_support
