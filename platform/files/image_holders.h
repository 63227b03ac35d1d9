// Who else has a disk image open: the processes that hold it (an emulator keeps the image
// open while it runs, caches its sectors and may write them back over another's) and the
// loop devices it backs (an image mounted by the kernel). Only what this user may see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pc {

struct ImageHolder {
  int pid = 0;
  std::string program;  // its name as the kernel keeps it (/proc/PID/comm)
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

// Why the image must not be written now, or empty: "dosbox (process 1234) has it open;
// close it first" or "it backs the loop device /dev/loop0 (mounted?); unmount it and
// detach it first". The image is named imageName in the words.
std::string ImageHoldersRefusal(const std::string& imageName, uint64_t device, uint64_t inode);

}  // namespace pc
