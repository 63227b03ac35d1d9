// Test support: how often a process has woken up, for the tests that hold a waiting
// program to costing nothing.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace test_support {

// The process's context switches so far, voluntary and not, from /proc: each wake-up from
// a sleep is one. -1 when the process is gone.
inline long ContextSwitches(pid_t pid) {
  FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (status == nullptr) return -1;
  long total = 0;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    long n;
    if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &n) == 1 ||
        std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &n) == 1) {
      total += n;
    }
  }
  std::fclose(status);
  return total;
}

}  // namespace test_support
