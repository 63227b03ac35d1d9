// The fault signals' clean-up of a save (see fault_cleanup.h): a handler for each fault
// signal, a name and two inodes kept where the handler reads them.
#include "platform/files/fault_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/files/ending_signals.h"

namespace pc {
namespace {

constexpr std::size_t kFaults = std::size(kFaultSignals);

// What the handler reads. tracked is set last and cleared first, so the handler never sees
// a name half written.
volatile sig_atomic_t tracked = 0;
int trackedDirectory = -1;
char trackedName[NAME_MAX + 1];
dev_t trackedDevice = 0;
ino_t trackedFiles[2] = {};
struct sigaction previous[kFaults];

void OnFault(int signal, siginfo_t* info, void*) {
  // Sent by another program (a code of 0 or below) while the program ignores the signal,
  // as it was started: the signal would never have come, and the save goes on. A real
  // fault ends the program whatever it ignores, and so still removes the name.
  for (std::size_t i = 0; i < kFaults; ++i) {
    if (kFaultSignals[i] == signal && previous[i].sa_handler == SIG_IGN &&
        (previous[i].sa_flags & SA_SIGINFO) == 0 && info != nullptr && info->si_code <= 0) {
      return;
    }
  }
  if (tracked != 0) {
    struct stat atName {};
    if (fstatat(trackedDirectory, trackedName, &atName, AT_SYMLINK_NOFOLLOW) == 0 &&
        atName.st_dev == trackedDevice &&
        (atName.st_ino == trackedFiles[0] || atName.st_ino == trackedFiles[1])) {
      unlinkat(trackedDirectory, trackedName, 0);
    }
    tracked = 0;
  }
  // As it was before the save; the signal, held while this handler runs, then acts again
  // by that: sent by another, it is pending now; raised by a fault, the instruction runs
  // again and faults again.
  for (std::size_t i = 0; i < kFaults; ++i) {
    if (kFaultSignals[i] == signal) sigaction(signal, &previous[i], nullptr);
  }
  raise(signal);
}

}  // namespace

RemoveOnFault::RemoveOnFault() {
  struct sigaction onFault {};
  onFault.sa_sigaction = OnFault;
  onFault.sa_flags = SA_SIGINFO;
  sigemptyset(&onFault.sa_mask);
  for (std::size_t i = 0; i < kFaults; ++i) sigaction(kFaultSignals[i], &onFault, &previous[i]);
}

RemoveOnFault::~RemoveOnFault() {
  Untrack();
  for (std::size_t i = 0; i < kFaults; ++i) sigaction(kFaultSignals[i], &previous[i], nullptr);
}

void RemoveOnFault::Track(int directory, const char* name, dev_t device, ino_t newFile,
                          ino_t oldFile) {
  Untrack();
  if (std::strlen(name) > NAME_MAX) return;
  trackedDirectory = directory;
  std::strcpy(trackedName, name);
  trackedDevice = device;
  trackedFiles[0] = newFile;
  trackedFiles[1] = oldFile;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tracked = 1;
}

void RemoveOnFault::Untrack() {
  tracked = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

}  // namespace pc
