// The MOUNT and IMGMOUNT command lines: words and quotes, the command's name, the options
// of each (one table) and what the words left over are.
#include "platform/files/mount_command.h"

namespace pc {
namespace {

enum Takes : unsigned { kMount = 1, kImgmount = 2, kBoth = 3 };

// The options of the two commands in DOSBox 0.74, DOSBox Staging and DOSBox-X, and whether
// each is followed by a value. The CD-ROM ones choose how a real drive is reached and do
// not change what DOS reads from a folder.
struct MountOption {
  std::string_view name;
  bool takesValue;
  unsigned commands;
};
constexpr MountOption kMountOptions[] = {
    {"-t", true, kBoth},          {"-u", false, kBoth},          {"-ro", false, kBoth},
    {"-size", true, kBoth},       {"-label", true, kMount},      {"-freesize", true, kMount},
    {"-fs", true, kImgmount},     {"-usecd", true, kMount},      {"-ioctl", false, kMount},
    {"-ioctl_dx", false, kMount}, {"-ioctl_dio", false, kMount}, {"-ioctl_mci", false, kMount},
    {"-noioctl", false, kMount},  {"-aspi", false, kMount},      {"-nocachedir", false, kMount},
    {"-q", false, kBoth},         {"-ide", true, kImgmount},
};

// The drive types of MOUNT -t.
struct FolderType {
  std::string_view name;
  MountKind kind;
};
constexpr FolderType kFolderTypes[] = {
    {"dir", MountKind::kFolder},
    {"floppy", MountKind::kFloppy},
    {"cdrom", MountKind::kCdrom},
    {"overlay", MountKind::kOverlay},
};
constexpr std::string_view kImageTypes[] = {"floppy", "hdd", "iso", "cdrom"};
constexpr std::string_view kFileSystems[] = {"fat", "iso", "none"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

struct Words {
  std::vector<std::string> words;
  std::vector<bool> quoted;  // a quoted word is never an option
  bool unclosedQuote = false;
  bool pipe = false;
};

// The emulator's shell takes "> FILE", ">> FILE" and "< FILE" out of a line before the
// command sees it (so "mount c ~/dos > nul" mounts ~/dos quietly); "|" pipes it on.
Words SplitWords(std::string_view line) {
  Words result;
  std::string word;
  bool inWord = false, inQuotes = false, quoted = false, redirected = false;
  for (char c : line) {
    if (!inQuotes && (c == '<' || c == '>' || c == '|')) {
      if (c == '|') result.pipe = true;
      if (inWord && !redirected) {
        result.words.push_back(word);
        result.quoted.push_back(quoted);
      }
      word.clear();
      inWord = quoted = false;
      redirected = true;
      continue;
    }
    if (redirected && !inQuotes && (c == ' ' || c == '\t')) {
      // The blanks after the sign, then the file's name up to the next blank.
      if (inWord) redirected = inWord = false;
      word.clear();
      continue;
    }
    if (c == '"') {
      inQuotes = !inQuotes;
      inWord = quoted = true;
    } else if (!inQuotes && (c == ' ' || c == '\t')) {
      if (inWord) {
        result.words.push_back(word);
        result.quoted.push_back(quoted);
      }
      word.clear();
      inWord = quoted = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord && !redirected) {
    result.words.push_back(word);
    result.quoted.push_back(quoted);
  }
  result.unclosedQuote = inQuotes;
  return result;
}

// The command a word names: "@mount", "Z:\MOUNT.COM" and "mount" are all "mount".
std::string CommandName(std::string_view word) {
  if (!word.empty() && word.front() == '@') word.remove_prefix(1);
  const std::size_t cut = word.find_last_of(":\\/");
  if (cut != std::string_view::npos) word.remove_prefix(cut + 1);
  std::string name = Lower(word);
  for (std::string_view extension : {".com", ".exe"})
    if (name.size() > extension.size() && name.ends_with(extension))
      name.resize(name.size() - extension.size());
  return name;
}

MountCommand Unreadable(std::string problem, char drive = 0) {
  MountCommand command;
  command.kind = MountKind::kUnreadable;
  command.drive = drive;
  command.problem = std::move(problem);
  return command;
}

// "c", "C" or "c:"; 0 for anything else (IMGMOUNT's "2", a BIOS disk number, has no
// letter and names no DOS drive).
char DriveLetter(std::string_view word) {
  if (word.size() == 2 && word[1] == ':') word.remove_suffix(1);
  if (word.size() != 1) return 0;
  const char c = word[0];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

bool IsOneOf(std::string_view value, const auto& table) {
  for (std::string_view entry : table)
    if (entry == value) return true;
  return false;
}

}  // namespace

MountCommand ReadMountCommand(std::string_view line) {
  const Words split = SplitWords(line);
  if (split.words.empty()) return {};
  const std::string name = CommandName(split.words[0]);
  const bool isMount = name == "mount", isImgmount = name == "imgmount";
  if (!isMount && !isImgmount) {
    // A batch file's IF or FOR decides at run time whether its command runs at all.
    const std::string lower = Lower(line);
    if ((name == "if" || name == "for") && lower.find("mount") != std::string::npos)
      return Unreadable(std::string("a MOUNT under ") + (name == "if" ? "IF" : "FOR") +
                        " (whether it runs is decided inside the emulator)");
    return {};
  }
  const unsigned which = isMount ? kMount : kImgmount;
  // The drive a line that cannot be followed bears on: its first word that is no option.
  char drive = 0;
  for (std::size_t i = 1; i < split.words.size() && drive == 0; ++i)
    if (!split.words[i].empty() && split.words[i].front() != '-')
      drive = DriveLetter(split.words[i]);
  if (const std::size_t percent = line.find('%'); percent != std::string_view::npos) {
    const std::size_t end = line.find('%', percent + 1);
    return Unreadable(
        "the variable " +
            std::string(line.substr(percent, end == std::string_view::npos ? std::string_view::npos
                                                                           : end - percent + 1)) +
            " has its value only inside the emulator",
        drive);
  }
  // A host path ends at a NUL byte: what stands behind one would be cut off unseen.
  if (line.find('\0') != std::string_view::npos) return Unreadable("a NUL byte", drive);
  if (split.unclosedQuote) return Unreadable("a quote that is not closed", drive);
  if (split.pipe) return Unreadable("a pipe (|)", drive);

  MountCommand command;
  std::vector<std::string> plain;  // the words that are no option
  bool unmount = false;
  std::string type;
  for (std::size_t i = 1; i < split.words.size(); ++i) {
    const std::string& word = split.words[i];
    if (split.quoted[i] || word.size() < 2 || word.front() != '-') {
      plain.push_back(word);
      continue;
    }
    const std::string option = Lower(word);
    const MountOption* known = nullptr;
    for (const MountOption& entry : kMountOptions)
      if (entry.name == option && (entry.commands & which) != 0) known = &entry;
    if (known == nullptr) return Unreadable("the option " + word + " is not known here", drive);
    std::string value;
    if (known->takesValue) {
      if (i + 1 == split.words.size()) return Unreadable(word + " without its value", drive);
      value = split.words[++i];
    }
    command.options.push_back(word);
    if (known->takesValue) command.options.push_back(value);
    if (option == "-u")
      unmount = true;
    else if (option == "-ro")
      command.readOnly = true;
    else if (option == "-t")
      type = Lower(value);
    else if (option == "-fs")
      command.fileSystem = Lower(value);
    else if (option == "-size")
      command.size = value;
  }
  if (plain.empty()) return {};  // MOUNT alone lists the drives
  command.drive = DriveLetter(plain[0]);
  if (command.drive == 0) {
    if (isImgmount && plain[0].find_first_not_of("0123456789") == std::string::npos) return {};
    return Unreadable("\"" + plain[0] + "\" is no drive letter");
  }
  if (unmount) {
    command.kind = MountKind::kUnmount;
    return command;
  }
  if (plain.size() == 1) return {};  // MOUNT X shows what X is
  if (isMount) {
    if (plain.size() > 2)
      return Unreadable("more than one folder (a folder with blanks is written in quotes)",
                        command.drive);
    command.kind = MountKind::kFolder;
    if (!type.empty()) {
      command.kind = MountKind::kNone;
      for (const FolderType& entry : kFolderTypes)
        if (entry.name == type) command.kind = entry.kind;
      if (command.kind == MountKind::kNone)
        return Unreadable("the drive type -t " + type + " is not known here", command.drive);
    }
    command.folder = plain[1];
    // The emulator would take "" for its own folder or refuse it; which, is not told.
    if (command.folder.empty()) return Unreadable("an empty folder (\"\")", command.drive);
    return command;
  }
  if (!type.empty() && !IsOneOf(type, kImageTypes))
    return Unreadable("the image type -t " + type + " is not known here", command.drive);
  if (!command.fileSystem.empty() && !IsOneOf(command.fileSystem, kFileSystems))
    return Unreadable("the file system -fs " + command.fileSystem + " is not known here",
                      command.drive);
  command.kind = MountKind::kImage;
  command.imageType = type;
  command.images.assign(plain.begin() + 1, plain.end());
  for (const std::string& image : command.images)
    if (image.empty()) return Unreadable("an empty image name (\"\")", command.drive);
  return command;
}

}  // namespace pc
