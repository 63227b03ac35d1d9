// The drives of a DOS machine, made by running its MOUNT and IMGMOUNT lines in order as the
// emulator runs them, and a DOS name looked up on them: the machine chosen, the drive's
// folder, overlay or image, and what DOS may do there.
#include "platform/files/dos_drives.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/files/dos_file.h"
#include "platform/files/dosbox_conf.h"
#include "platform/files/mount_command.h"

namespace pc {
namespace {

std::vector<std::string> givenConfs;

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The line a drive's state came from.
struct Origin {
  std::string conf;  // as shown
  int line = 0;
  std::string text;

  std::string Named() const {
    return line == 0 ? conf : conf + ", line " + std::to_string(line) + ": " + text;
  }
};

struct Drive {
  MountKind kind = MountKind::kFolder;  // kFolder, kFloppy, kCdrom or kImage
  std::string folder;                   // the host folder of a folder drive
  std::string overlay;                  // the host folder laid over it, or empty
  std::vector<std::string> images;      // kImage: host paths
  std::string imageType, fileSystem;
  std::vector<std::string> imageOptions;  // kImage: the line's options as written
  bool readOnly = false;                  // -ro
  Origin mounted;                         // the MOUNT or IMGMOUNT line
  Origin overlaid;                        // the overlay's line

  // What tells two machines' drives apart: the same files seen the same way.
  std::string Identity() const {
    const auto real = [](const std::string& path) {
      char* resolved = realpath(path.c_str(), nullptr);
      std::string result = resolved != nullptr ? resolved : path;
      free(resolved);
      return result;
    };
    std::string identity = std::to_string(static_cast<int>(kind)) + (readOnly ? "r" : "w");
    for (const std::string* path : {&folder, &overlay}) {
      identity += '\n';
      if (!path->empty()) identity += real(*path);
    }
    for (const std::string& image : images) {
      identity += '\n';
      identity += real(image);
    }
    return identity;
  }
};

// The drives of one machine after its lines ran, and what kept a line from being read.
struct DriveTable {
  std::array<std::optional<Drive>, 26> drives;
  std::array<std::string, 26> problems;  // a line that bears on the drive and was not read
  std::array<std::string, 26> failures;  // a mount the emulator would refuse, last one
  std::string problemForAll;             // a line whose drive could not be read
};

std::string DriveName(char drive) {
  return std::string(1, drive) + ":";
}

// The home folder of another user, from the user database's file (the programs are linked
// statically, without the C library's name services): empty when the user is not there.
std::string HomeOf(const std::string& user) {
  std::ifstream users("/etc/passwd");
  std::string entry;
  while (std::getline(users, entry)) {
    // name:password:uid:gid:gecos:home:shell
    if (!entry.starts_with(user + ":")) continue;
    std::size_t start = 0;
    for (int field = 0; field < 5 && start != std::string::npos; ++field)
      start = entry.find(':', start) + 1;
    const std::size_t end = entry.find(':', start);
    return start == 0 ? std::string() : entry.substr(start, end - start);
  }
  return {};
}

// A folder or image path of a MOUNT line as the emulator takes it: "~" and "~user" at its
// start are home folders, and a relative path is taken from the folder the emulator was
// started in (this program's current folder stands for it). Empty where "~" names a home
// folder that is not known.
std::string HostPathOfMount(const std::string& written, const HostPlaces& places) {
  std::string path = written;
  if (path.starts_with("~")) {
    const std::size_t slash = path.find('/');
    const std::string user =
        path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    std::string home = places.home;
    if (!user.empty()) home = HomeOf(user);
    // A home folder that is not known leaves no folder: the mount names none.
    if (home.empty()) return {};
    path = home + (slash == std::string::npos ? "" : path.substr(slash));
  }
  if (!path.starts_with("/")) path = places.currentFolder + "/" + path;
  return path;
}

// A path for a failure's message: the one the line's "~" left unknown said so.
std::string Shown(const std::string& path) {
  return path.empty() ? "\"~\" (no home folder known)" : path;
}

// The DOS path below a drive's root: "." and ".." worked out (never above the root), the
// separators "\" and "/" both taken, empty components dropped.
std::vector<std::string> DrivePath(const std::string& path) {
  std::vector<std::string> components;
  std::string current;
  const auto take = [&] {
    if (current == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!current.empty() && current != ".") {
      components.push_back(current);
    }
    current.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/')
      take();
    else
      current.push_back(c);
  }
  take();
  return components;
}

std::string JoinedWith(const std::vector<std::string>& components, char separator) {
  std::string joined;
  for (const std::string& component : components) joined += separator + component;
  return joined;
}

// An image named by a DOS path on a folder drive already mounted, as IMGMOUNT takes one;
// else the host path.
std::string HostPathOfImage(const std::string& written, const DriveTable& table,
                            const HostPlaces& places) {
  if (HasDriveLetter(written)) {
    const int index = (written[0] | 0x20) - 'a';
    const std::optional<Drive>& drive = table.drives[static_cast<std::size_t>(index)];
    if (drive && drive->kind != MountKind::kImage)
      return HostPathBelow(drive->folder, JoinedWith(DrivePath(written.substr(2)), '/'));
  }
  return HostPathOfMount(written, places);
}

void RunLine(const MountCommand& command, const Origin& origin, const HostPlaces& places,
             DriveTable& table) {
  if (command.kind == MountKind::kNone) return;
  if (command.kind == MountKind::kUnreadable && command.drive == 0) {
    if (table.problemForAll.empty())
      table.problemForAll = origin.Named() + " (" + command.problem + ")";
    return;
  }
  const auto index = static_cast<std::size_t>(command.drive - 'A');
  std::optional<Drive>& drive = table.drives[index];
  switch (command.kind) {
    case MountKind::kUnreadable:
      table.problems[index] = origin.Named() + " (" + command.problem + ")";
      return;
    case MountKind::kUnmount:
      drive.reset();
      table.failures[index].clear();
      return;
    case MountKind::kOverlay: {
      const std::string folder = HostPathOfMount(command.folder, places);
      if (!drive || drive->kind == MountKind::kImage || drive->kind == MountKind::kCdrom)
        table.failures[index] = origin.Named() + " lays an overlay on a drive that is no folder";
      else if (!IsFolder(folder))
        table.failures[index] = origin.Named() + ", where " + Shown(folder) + " is no folder";
      else {
        drive->overlay = folder;
        drive->overlaid = origin;
      }
      return;
    }
    case MountKind::kFolder:
    case MountKind::kFloppy:
    case MountKind::kCdrom:
    case MountKind::kImage: {
      // The emulator refuses to mount a drive again before MOUNT -u: the first one stays.
      if (drive) return;
      Drive mounted;
      mounted.kind = command.kind;
      mounted.readOnly = command.readOnly;
      mounted.mounted = origin;
      if (command.kind == MountKind::kImage) {
        for (const std::string& image : command.images)
          mounted.images.push_back(HostPathOfImage(image, table, places));
        mounted.imageType = command.imageType;
        mounted.fileSystem = command.fileSystem;
        mounted.imageOptions = command.options;
        if (!Exists(mounted.images.front())) {
          table.failures[index] =
              origin.Named() + ", where " + Shown(mounted.images.front()) + " is no file";
          return;
        }
      } else {
        mounted.folder = HostPathOfMount(command.folder, places);
        if (!IsFolder(mounted.folder)) {
          table.failures[index] =
              origin.Named() + ", where " + Shown(mounted.folder) + " is no folder";
          return;
        }
      }
      drive = std::move(mounted);
      table.failures[index].clear();
      return;
    }
    case MountKind::kNone:
      return;
  }
}

struct MachineDrives {
  const DosMachine* machine = nullptr;
  DriveTable table;
  std::string readError;  // a file of it that could not be read
};

MachineDrives DrivesOf(const DosMachine& machine, const HostPlaces& places) {
  MachineDrives result;
  result.machine = &machine;
  if (!machine.dosemuDriveC.empty()) {
    Drive drive;
    drive.folder = machine.dosemuDriveC;
    drive.mounted = {machine.shownAs, 0, {}};
    result.table.drives['C' - 'A'] = drive;
    return result;
  }
  std::vector<DosboxConf> layers;
  for (const std::string& path : machine.confs) {
    DosboxConf conf;
    int hostError = 0;
    if (!ReadDosboxConf(path, &conf, &hostError)) {
      result.readError =
          ShownPath(path, places.home) + " cannot be read (" + HostErrorText(hostError) + ")";
      return result;
    }
    conf.path = ShownPath(path, places.home);
    layers.push_back(std::move(conf));
  }
  for (const LayeredLine& line : LayeredAutoexec(layers))
    RunLine(ReadMountCommand(line.line->text),
            {line.conf->path, line.line->number, line.line->text}, places, result.table);
  return result;
}

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

// The line that mounted a drive, for a message that names its machine already.
std::string LineOf(const Drive& drive) {
  if (drive.mounted.line == 0) return "its C: folder";
  return "line " + std::to_string(drive.mounted.line) + ": " + drive.mounted.text;
}

NameResolution Refused(const std::string& why) {
  NameResolution resolution;
  resolution.problem = why;
  return resolution;
}

// The name's path on the drive: the folder's file, through its overlay first.
ResolvedName OnDrive(const Drive& drive, char letter, const std::vector<std::string>& path) {
  ResolvedName name;
  name.drive = letter;
  name.conf = drive.mounted.conf;
  name.line = drive.mounted.line;
  name.lineText = drive.mounted.text;
  const std::string where = " (" + drive.mounted.Named() + ")";
  const bool isCd = drive.kind == MountKind::kCdrom || drive.imageType == "iso" ||
                    drive.imageType == "cdrom" || drive.fileSystem == "iso";
  if (isCd)
    name.writeRefusal = "drive " + DriveName(letter) + " is a CD-ROM" + where;
  else if (drive.readOnly)
    name.writeRefusal = "drive " + DriveName(letter) + " is mounted read-only" + where;
  if (drive.kind == MountKind::kImage) {
    name.kind = ResolvedName::Kind::kImageFile;
    name.images = drive.images;
    name.pathInImage = path.empty() ? "\\" : JoinedWith(path, '\\');
    name.imageType = drive.imageType;
    name.fileSystem = drive.fileSystem;
    name.imageOptions = drive.imageOptions;
    return name;
  }
  const std::string relative = JoinedWith(path, '/');
  name.hostPath = HostPathBelow(drive.folder, relative);
  if (!drive.overlay.empty()) {
    const std::string overlaid = HostPathBelow(drive.overlay, relative);
    if (Exists(overlaid) || !Exists(name.hostPath)) {
      name.hostPath = overlaid;
      name.conf = drive.overlaid.conf;
      name.line = drive.overlaid.line;
      name.lineText = drive.overlaid.text;
    } else if (name.writeRefusal.empty()) {
      name.writeRefusal = "the file is not in drive " + DriveName(letter) +
                          "'s overlay, only in the folder below it, and DOS would write a "
                          "copy into the overlay (" +
                          drive.overlaid.Named() +
                          "); copy it into the overlay's folder to change it there";
    }
  }
  return name;
}

}  // namespace

void GiveDosboxConfs(std::vector<std::string> confs) {
  givenConfs = std::move(confs);
}

NameResolution ResolveDosName(const std::string& name) {
  return ResolveDosName(name, givenConfs, PlacesFromEnvironment());
}

NameResolution ResolveDosName(const std::string& name, const std::vector<std::string>& given,
                              const HostPlaces& places) {
  if (!HasDriveLetter(name)) {
    NameResolution resolution;
    resolution.ok = !name.empty();
    resolution.name.hostPath = HostPathFor(name);
    if (!resolution.ok) resolution.problem = "an empty name";
    return resolution;
  }
  const char letter = static_cast<char>(name[0] & ~0x20);
  const std::string drive = "drive " + DriveName(letter);
  const auto index = static_cast<std::size_t>(letter - 'A');
  const FoundMachines found = FindDosMachines(given, places);
  if (found.machines.empty())
    return Refused("no DOSBox configuration found; looked in " + Listed(found.lookedIn) +
                   "; give --dosbox-conf FILE or a Linux path");

  std::vector<MachineDrives> all;
  for (const DosMachine& machine : found.machines) all.push_back(DrivesOf(machine, places));
  std::vector<const MachineDrives*> mounting;
  std::vector<std::string> shown, failures;
  for (const MachineDrives& machine : all) {
    if (!machine.readError.empty()) return Refused(machine.readError);
    const DriveTable& table = machine.table;
    if (!table.problemForAll.empty())
      return Refused(drive + " cannot be told: " + table.problemForAll);
    if (!table.problems[index].empty())
      return Refused(drive + " cannot be told: " + table.problems[index]);
    shown.push_back(machine.machine->shownAs);
    if (table.drives[index])
      mounting.push_back(&machine);
    else if (!table.failures[index].empty())
      failures.push_back(table.failures[index]);
  }
  if (mounting.empty()) {
    std::string why = drive + " is not mounted in " + Listed(shown);
    if (!failures.empty()) why += " (" + Listed(failures) + ")";
    return Refused(why);
  }
  const Drive& chosen = *mounting.front()->table.drives[index];
  for (const MachineDrives* other : mounting) {
    const Drive& theirs = *other->table.drives[index];
    if (theirs.Identity() != chosen.Identity())
      return Refused(drive + " is mounted differently in " + mounting.front()->machine->shownAs +
                     " (" + LineOf(chosen) + ") and " + other->machine->shownAs + " (" +
                     LineOf(theirs) + "); give --dosbox-conf FILE to say which machine is meant");
  }
  NameResolution resolution;
  resolution.ok = true;
  resolution.name = OnDrive(chosen, letter, DrivePath(name.substr(2)));
  return resolution;
}

}  // namespace pc
