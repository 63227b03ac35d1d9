// Which DOS machines a drive letter is looked up in: the configuration files given on the
// command line, else the emulators' own files where each emulator finds them.
#pragma once

#include <string>
#include <vector>

namespace pc {

// Where the user's files are: from the environment, or set by a test.
struct HostPlaces {
  std::string home;           // $HOME
  std::string configHome;     // $XDG_CONFIG_HOME, else home + "/.config"; empty without both
  std::string currentFolder;  // the folder the program runs in
};
HostPlaces PlacesFromEnvironment();

// One DOS machine as an emulator starts it: configuration files layered in order (later
// over earlier), or dosemu's C: folder.
struct DosMachine {
  std::string shownAs;             // for messages: the files, or dosemu's folder, "~" for home
  std::vector<std::string> confs;  // the files, as found or given
  std::string dosemuDriveC;        // dosemu's C: when the machine is dosemu's, else empty
};

struct FoundMachines {
  // With files given, one machine of them all; else "dosbox.conf" of the current folder
  // alone, as DOSBox 0.74 and DOSBox-X start with it in place of the user's file; else each
  // emulator's file that exists, every one its own machine: DOSBox Staging's
  // dosbox-staging.conf (in configHome/dosbox, and in its flatpak's folder), DOSBox-X's
  // dosbox-x-VERSION.conf (in ~/.config/dosbox-x, and its flatpak's), DOSBox 0.74's
  // ~/.dosbox/dosbox-VERSION.conf (each the highest VERSION of the names there, never by
  // the files' times), and dosemu's ~/.dosemu/drive_c.
  std::vector<DosMachine> machines;
  std::vector<std::string> lookedIn;  // what was looked for, shown, when nothing was found
};
FoundMachines FindDosMachines(const std::vector<std::string>& givenConfs, const HostPlaces& places);

// Whether version a sorts before b: digit runs compared as numbers, everything else byte
// by byte ("0.74-3" before "0.74-10").
bool VersionBefore(const std::string& a, const std::string& b);

// A host path as messages show it: the home folder as "~".
std::string ShownPath(const std::string& path, const std::string& home);

}  // namespace pc
