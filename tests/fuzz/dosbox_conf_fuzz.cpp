// libFuzzer target for the DOSBox configuration reader and the MOUNT and IMGMOUNT lines:
// arbitrary text read as a configuration file, layered over itself, and every autoexec line
// read as a command. Never a crash; the lines come out trimmed, in order, no comment among
// them; a command names a drive letter or none, says what it could not read exactly when
// it is unreadable, and a mount of a folder or image always names one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files/dosbox_conf.h"
#include "platform/files/mount_command.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pc::DosboxConf conf = pc::ParseDosboxConf("fuzz.conf", text);
  int previous = 0;
  for (const pc::AutoexecLine& line : conf.autoexec) {
    Require(line.number > previous);
    previous = line.number;
    Require(!line.text.empty() && !IsBlank(line.text.front()) && !IsBlank(line.text.back()));
    Require(line.text.front() != '#' && line.text.front() != '%');
    const pc::MountCommand command = pc::ReadMountCommand(line.text);
    Require(command.drive == 0 || (command.drive >= 'A' && command.drive <= 'Z'));
    Require((command.kind == pc::MountKind::kUnreadable) == !command.problem.empty());
    switch (command.kind) {
      case pc::MountKind::kFolder:
      case pc::MountKind::kFloppy:
      case pc::MountKind::kCdrom:
      case pc::MountKind::kOverlay:
        Require(command.drive != 0 && !command.folder.empty());
        break;
      case pc::MountKind::kImage:
        Require(command.drive != 0 && !command.images.empty());
        for (const std::string& image : command.images) Require(!image.empty());
        break;
      case pc::MountKind::kUnmount:
        Require(command.drive != 0);
        break;
      case pc::MountKind::kNone:
      case pc::MountKind::kUnreadable:
        break;
    }
  }
  // Layered over itself, the joined sections hold the file's lines twice, or once where it
  // overwrites.
  const auto layered = pc::LayeredAutoexec({conf, conf});
  const bool overwrite = conf.autoexecSection == "overwrite";
  Require(layered.size() == conf.autoexec.size() * (overwrite && conf.hasAutoexec ? 1 : 2));
  return 0;
}
