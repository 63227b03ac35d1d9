// --which: a resolved name written out as lines, or the reason it resolves to no file.
#include "platform/files/which_name.h"

#include <sys/stat.h>

#include "platform/files/dos_drives.h"
#include "platform/files/dos_file.h"
#include "platform/files/image_file.h"

namespace pc {
namespace {

std::string Origin(const ResolvedName& name) {
  if (name.drive == 0) return "a Linux path (no drive letter)";
  if (name.line == 0) return "from " + name.conf;
  return "from " + name.conf + ", line " + std::to_string(name.line) + ": " + name.lineText;
}

// A file inside a disk image, looked for there: where is its path as DOS names it.
bool FoundInImage(const ImageTarget& target, WhereAnswer* answer) {
  DosFile file;
  const ImageOpen opened = OpenInImage(target, false, &file);
  if (opened.outcome != ImageOpenOutcome::kOpened) {
    answer->problem = opened.problem;
    return false;
  }
  answer->where = NameToOpenAgain(file);
  Close(file);
  return true;
}

}  // namespace

WhereAnswer WhereIs(const std::string& name) {
  WhereAnswer answer;
  if (ImageTarget image; SplitImageName(name, &image)) {
    // A drive letter before the path inside is the image itself, as for the other forms.
    if (HasDriveLetter(image.dosPath)) image.dosPath.erase(0, 2);
    if (!FoundInImage(image, &answer)) return answer;
    answer.notes.push_back("inside a disk image named on the host (IMAGE::PATH)");
    if (!image.readOnly.empty()) answer.notes.push_back("read-only: " + image.readOnly);
    answer.found = true;
    return answer;
  }
  const NameResolution resolved = ResolveDosName(name);
  if (!resolved.ok) {
    answer.problem = resolved.problem;
    return answer;
  }
  const ResolvedName& where = resolved.name;
  if (where.kind == ResolvedName::Kind::kHostFile) {
    struct stat info {};
    if (stat(where.hostPath.c_str(), &info) != 0) {
      answer.problem = "no file at " + where.hostPath + " (" + Origin(where) + ")";
      return answer;
    }
    answer.where = where.hostPath;
  } else {
    ImageTarget image;
    image.imagePath = where.images.front();
    image.dosPath = where.pathInImage;
    if (!ReadImgmountOptions(where.imageOptions, &image, &answer.problem)) {
      answer.problem += " (" + Origin(where) + ")";
      return answer;
    }
    if (!FoundInImage(image, &answer)) {
      answer.problem += " (" + Origin(where) + ")";
      return answer;
    }
  }
  answer.notes.push_back(Origin(where));
  if (!where.writeRefusal.empty()) answer.notes.push_back("read-only: " + where.writeRefusal);
  answer.found = true;
  return answer;
}

}  // namespace pc
