// Finding the emulators' configuration files: the places each emulator reads (native and
// flatpak), the highest version among versioned names, dosemu's C: folder.
#include "platform/files/emulator_configs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace pc {
namespace {

// Works out which DOS machines to consult: files given by the caller, else a dosbox.conf in the
// current folder, else what the per-user places hold. FindDosMachines returns early from the first
// two, so the per-user search runs only when neither applies. It walks the table of places and
// calls HighestVersion, which ranks names by VersionBefore, where a file name carries a version.
// Its folders come from HostPlaces, which PlacesFromEnvironment can fill, and ShownPath shortens
// paths only for display.
bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder of an emulator's files, and the name of the file in it: a fixed name, or
// prefix VERSION suffix where the highest VERSION counts.
struct ConfPlace {
  // kConfigHome follows XDG_CONFIG_HOME; kHome stays below the home folder whatever that variable
  // says.
  enum class Base { kConfigHome, kHome } base;
  const char* folder;  // below the base
  const char* prefix;
  const char* suffix;  // nullptr: the name is prefix alone
};
// The flatpak builds keep their files below ~/.var/app/ID/config, their own configuration
// home.
constexpr ConfPlace kConfPlaces[] = {
    {ConfPlace::Base::kConfigHome, "dosbox", "dosbox-staging.conf", nullptr},
    {ConfPlace::Base::kHome, ".var/app/io.github.dosbox-staging/config/dosbox",
     "dosbox-staging.conf", nullptr},
    {ConfPlace::Base::kHome, ".config/dosbox-x", "dosbox-x-", ".conf"},
    {ConfPlace::Base::kHome, ".var/app/com.dosbox_x.DOSBox-X/config/dosbox-x", "dosbox-x-",
     ".conf"},
    {ConfPlace::Base::kHome, ".dosbox", "dosbox-", ".conf"},
};
constexpr const char* kDosemuDriveC = ".dosemu/drive_c";
constexpr const char* kLocalConf = "dosbox.conf";

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The file of the highest version named prefix VERSION suffix in folder.
std::optional<std::string> HighestVersion(const std::string& folder, const std::string& prefix,
                                          const std::string& suffix) {
  DIR* stream = opendir(folder.c_str());
  if (stream == nullptr) return std::nullopt;
  std::optional<std::string> best, bestVersion;
  while (dirent* entry = readdir(stream)) {
    const std::string name = entry->d_name;
    // The size test demands at least one character of version and keeps prefix and suffix from
    // overlapping: with "dosbox-" and ".conf" (12 characters), "dosbox-.conf" is passed over and
    // "dosbox-0.74-3.conf" gives "0.74-3".
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
      continue;
    const std::string version =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Checked before the comparison, so that a folder with a high version in its name cannot
    // displace a real file.
    if (!IsFile(Join(folder, name))) continue;
    if (!bestVersion || VersionBefore(*bestVersion, version) ||
        (!VersionBefore(version, *bestVersion) && name < *best)) {
      best = Join(folder, name);
      bestVersion = version;
    }
  }
  closedir(stream);
  return best;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

HostPlaces PlacesFromEnvironment() {
  HostPlaces places;
  if (const char* home = std::getenv("HOME"); home != nullptr) places.home = home;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules: an empty or relative value counts as none.
  if (config != nullptr && config[0] == '/')
    places.configHome = config;
  else if (!places.home.empty())
    places.configHome = Join(places.home, ".config");
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) != nullptr) places.currentFolder = buffer;
  return places;
}

// Walks both strings in step, a whole digit run against a whole digit run, otherwise one byte
// each. For "0.74-3" and "0.74-10" everything up to the dash matches, then "3" has fewer digits
// than "10", so the first sorts before.
bool VersionBefore(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t endA = i, endB = j;
      while (endA < a.size() && IsDigit(a[endA])) ++endA;
      while (endB < b.size() && IsDigit(b[endB])) ++endB;
      std::string_view numberA(a.data() + i, endA - i), numberB(b.data() + j, endB - j);
      while (numberA.size() > 1 && numberA.front() == '0') numberA.remove_prefix(1);
      while (numberB.size() > 1 && numberB.front() == '0') numberB.remove_prefix(1);
      // With leading zeros gone the longer run is the greater number, and runs of equal length
      // compare as text. Nothing is converted to an integer, so a long run cannot overflow.
      if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
      if (numberA != numberB) return numberA < numberB;
      i = endA;
      j = endB;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  // At least one string is used up here, so the result is true only when b has something left:
  // "0.74" comes before "0.74-3", and equal versions give false both ways.
  return a.size() - i < b.size() - j;
}

std::string ShownPath(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  // The added slash keeps a sibling folder apart: with home /home/user, /home/user/x becomes ~/x,
  // but /home/user2/x stays as it is.
  if (path.starts_with(home + "/")) return std::string("~").append(path, home.size());
  return path;
}

FoundMachines FindDosMachines(const std::vector<std::string>& givenConfs,
                              const HostPlaces& places) {
  FoundMachines found;
  if (!givenConfs.empty()) {
    DosMachine machine;
    machine.confs = givenConfs;
    for (const std::string& conf : givenConfs)
      machine.shownAs += (machine.shownAs.empty() ? "" : " over ") + ShownPath(conf, places.home);
    // All given files form one machine, in the order given; whether they exist is not tested here.
    found.machines.push_back(machine);
    return found;
  }
  const std::string local = Join(places.currentFolder, kLocalConf);
  found.lookedIn.push_back("./" + std::string(kLocalConf));
  if (IsFile(local)) {
    found.machines.push_back({ShownPath(local, places.home), {local}, {}});
    return found;
  }
  for (const ConfPlace& place : kConfPlaces) {
    const std::string& base =
        place.base == ConfPlace::Base::kConfigHome ? places.configHome : places.home;
    // Without a home folder there is no user's file to find (and no relative guess).
    if (base.empty()) continue;
    const std::string folder = Join(base, place.folder);
    std::optional<std::string> file;
    if (place.suffix == nullptr) {
      found.lookedIn.push_back(ShownPath(Join(folder, place.prefix), places.home));
      if (IsFile(Join(folder, place.prefix))) file = Join(folder, place.prefix);
    } else {
      found.lookedIn.push_back(
          ShownPath(Join(folder, std::string(place.prefix) + "*" + place.suffix), places.home));
      file = HighestVersion(folder, place.prefix, place.suffix);
    }
    // The loop goes on after a hit, so each place that has a file adds a machine of its own, in
    // table order.
    if (file) found.machines.push_back({ShownPath(*file, places.home), {*file}, {}});
  }
  // With an empty home, Join would give a relative path, and a .dosemu folder below the current
  // one would be taken for the user's.
  if (places.home.empty()) return found;
  const std::string driveC = Join(places.home, kDosemuDriveC);
  found.lookedIn.push_back(ShownPath(driveC, places.home));
  if (IsFolder(driveC))
    found.machines.push_back({ShownPath(driveC, places.home) + " (dosemu's C:)", {}, driveC});
  return found;
}

}  // namespace pc
