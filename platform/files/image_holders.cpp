// The holders of an image (see image_holders.h): every process's open descriptors and
// mappings in /proc, every loop device's backing file in /sys/block.
#include "platform/files/image_holders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pc {
namespace {

// Finds who else is using a file, known by device and inode instead of by name, so that links and
// other paths to it are recognised. ProcessesHolding walks the numbered folders under the proc
// root and asks ProcessHolds about each; LoopDevicesBacking does the same for loop devices.
// ImageHoldersRefusal turns the findings into one sentence for the user, and looks at loop devices
// only when no process stands in the way. What cannot be read counts as not holding, so an empty
// answer means that nothing was found at that moment with the caller's rights.
bool AllDigits(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (*name < '0' || *name > '9') return false;
  return true;
}

// A folder that cannot be opened gives an empty list, as when a process ends during the walk.
// Names with a leading dot are left out, "." and ".." among them.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* stream = opendir(folder.c_str());
  if (stream == nullptr) return names;
  while (dirent* entry = readdir(stream))
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  closedir(stream);
  return names;
}

// For an entry of /proc/PID/fd, stat follows the link to the open file itself, so the comparison
// holds even after the file was renamed.
bool SameFile(const std::string& path, uint64_t device, uint64_t inode) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

// A line of /proc/PID/maps: address range, permissions, offset, device as major:minor in
// hex, inode, path.
bool MapsHold(const std::string& mapsPath, uint64_t device, uint64_t inode) {
  std::ifstream maps(mapsPath);
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, permissions, offset, deviceText;
    uint64_t lineInode = 0;
    // The path is left unread, as it may contain spaces and is not needed. A line that lacks one
    // of the five fields is skipped.
    if (!(fields >> range >> permissions >> offset >> deviceText >> lineInode)) continue;
    if (lineInode != inode) continue;
    // Example: "08:01" gives major 8 and minor 1, joined by makedev into the form that stat
    // reports. An inode number is unique within one device only, so both must match.
    unsigned major = 0, minor = 0;
    if (std::sscanf(deviceText.c_str(), "%x:%x", &major, &minor) == 2 &&
        makedev(major, minor) == device)
      return true;
  }
  return false;
}

bool ProcessHolds(const std::string& process, uint64_t device, uint64_t inode) {
  for (const std::string& fd : Entries(process + "/fd"))
    if (SameFile(process + "/fd/" + fd, device, inode)) return true;
  // A mapping outlives the descriptor it was made from, so a process with no matching descriptor
  // may still hold the file.
  return MapsHold(process + "/maps", device, inode);
}

// The kernel keeps at most 15 characters of a program's name in comm, and that is the form a
// lockAware name is compared with.
std::string ProgramName(const std::string& process) {
  std::ifstream comm(process + "/comm");
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "a program" : name;
}

}  // namespace

std::vector<ImageHolder> ProcessesHolding(uint64_t device, uint64_t inode,
                                          const std::string& procRoot) {
  std::vector<ImageHolder> holders;
  const int self = static_cast<int>(getpid());
  struct stat own {};
  // If this program's own file cannot be examined, no holder is marked as the same program, and
  // each is then treated as a stranger.
  const bool ownKnown = stat("/proc/self/exe", &own) == 0;
  for (const std::string& name : Entries(procRoot)) {
    if (!AllDigits(name.c_str())) continue;
    const int pid = std::atoi(name.c_str());
    // This process has the image open itself when it asks, and would otherwise be reported as a
    // holder.
    if (pid == self) continue;
    const std::string process = procRoot + "/" + name;
    if (!ProcessHolds(process, device, inode)) continue;
    struct stat exe {};
    const bool same = ownKnown && stat((process + "/exe").c_str(), &exe) == 0 &&
                      exe.st_dev == own.st_dev && exe.st_ino == own.st_ino;
    holders.push_back({pid, ProgramName(process), same});
  }
  // Folder order is not promised, so sorting keeps the list the same from one call to the next.
  std::sort(holders.begin(), holders.end(),
            [](const ImageHolder& a, const ImageHolder& b) { return a.pid < b.pid; });
  return holders;
}

std::vector<std::string> LoopDevicesBacking(uint64_t device, uint64_t inode,
                                            const std::string& sysBlockRoot) {
  std::vector<std::string> loops;
  for (const std::string& name : Entries(sysBlockRoot)) {
    // True for names that do not begin with "loop": "sda" is skipped, "loop0" goes on.
    if (name.rfind("loop", 0) != 0) continue;
    std::ifstream backing(sysBlockRoot + "/" + name + "/loop/backing_file");
    std::string path;
    // A loop device with nothing attached has no backing_file, so the read fails and it is passed
    // over.
    if (std::getline(backing, path) && SameFile(path, device, inode)) loops.push_back(name);
  }
  // Sorted as text, so loop10 comes before loop2; the refusal names the first.
  std::sort(loops.begin(), loops.end());
  return loops;
}

std::string ImageHoldersRefusal(const std::string& imageName, uint64_t device, uint64_t inode,
                                std::string_view lockAware) {
  std::string who;
  for (const ImageHolder& holder : ProcessesHolding(device, inode)) {
    // Other runs of this program and the lockAware one are passed over, because they write under
    // the image's lock.
    if (holder.thisProgram || (!lockAware.empty() && holder.program == lockAware)) continue;
    who += (who.empty() ? "" : ", ") + holder.program + " (process " + std::to_string(holder.pid) +
           ")";
  }
  if (!who.empty()) {
    return imageName + " is open in " + who +
           ", which may write its own copy of the image's sectors over the save; close it "
           "first";
  }
  const std::vector<std::string> loops = LoopDevicesBacking(device, inode);
  if (!loops.empty())
    return imageName + " backs the loop device /dev/" + loops.front() +
           " (mounted, it is the kernel's to write); unmount it and detach it first "
           "(losetup -d /dev/" +
           loops.front() + ")";
  return {};
}

}  // namespace pc
