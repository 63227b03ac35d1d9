// Test support: build/cfgutil run as a user runs it, in the current folder, with standard
// input from /dev/null (or what the test gives) and its output and errors read back.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace cfgtest {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs build/cfgutil with these arguments (and standard input) in the current folder.
inline Result RunCfgutil(const std::string& arguments, const std::string& input = "</dev/null") {
  const std::string command =
      std::string(QV_BUILD_DIR) + "/cfgutil " + arguments + " " + input + " 2>stderr.txt";
  Result result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  result.err = test_support::ReadText("stderr.txt");
  return result;
}

}  // namespace cfgtest
