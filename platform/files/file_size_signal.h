// The file-size limit's signal, held off while a file is written.
#pragma once

#include <signal.h>

namespace pc {

// Under a file-size limit (RLIMIT_FSIZE) the kernel sends SIGXFSZ to a write beyond it,
// and that signal ends the process by default. Ignored while this object lives, the write
// fails with EFBIG (or comes back short at the limit) and the caller can clean up.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous_);
  }
  ~IgnoreFileSizeSignal() { sigaction(SIGXFSZ, &previous_, nullptr); }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace pc
