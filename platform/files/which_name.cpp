// --which: a resolved name written out as lines, or the reason it resolves to no file.
#include "platform/files/which_name.h"

#include <sys/stat.h>

#include "platform/files/dos_drives.h"

namespace pc {
namespace {

std::string Origin(const ResolvedName& name) {
  if (name.drive == 0) return "a Linux path (no drive letter)";
  if (name.line == 0) return "from " + name.conf;
  return "from " + name.conf + ", line " + std::to_string(name.line) + ": " + name.lineText;
}

}  // namespace

WhereAnswer WhereIs(const std::string& name) {
  WhereAnswer answer;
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
    answer.where = where.images.front() + "::" + where.pathInImage;
  }
  answer.notes.push_back(Origin(where));
  if (!where.writeRefusal.empty()) answer.notes.push_back("read-only: " + where.writeRefusal);
  answer.found = true;
  return answer;
}

}  // namespace pc
