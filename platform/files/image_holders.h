// Who else has a disk image open: the processes that hold it (an emulator keeps the image
// open while it runs, caches its sectors and may write them back over another's) and the
// loop devices it backs (an image mounted by the kernel). Only what this user may see.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct ImageHolder {
  int pid = 0;
  std::string program;       // its name as the kernel keeps it (/proc/PID/comm)
  bool thisProgram = false;  // it runs the executable file that this process runs
};

// The processes other than this one with a descriptor or a mapping of the file of that
// device and inode, from procRoot (/proc): each once, in the order of their numbers.
// Processes of other users, whose descriptors this one may not read, are not seen.
std::vector<ImageHolder> ProcessesHolding(uint64_t device, uint64_t inode,
                                          const std::string& procRoot = "/proc");

// The loop devices ("loop0") whose backing file is the file of that device and inode, from
// sysBlockRoot (/sys/block).
std::vector<std::string> LoopDevicesBacking(uint64_t device, uint64_t inode,
                                            const std::string& sysBlockRoot = "/sys/block");

// Why the image must not be written now, or empty: "disk.img is open in dosbox (process
// 1234) ...; close it first" or "disk.img backs the loop device /dev/loop0 ...". Holders
// that run this process's own program, or one named lockAware (another build of it), take
// the image's lock before they write and never keep its sectors, so they hold nothing up.
std::string ImageHoldersRefusal(const std::string& imageName, uint64_t device, uint64_t inode,
                                std::string_view lockAware);

}  // namespace pc
