// The answer of --which NAME, shared by both programs: where a name is on the host and
// which configuration line says so.
#pragma once

#include <string>
#include <vector>

namespace pc {

struct WhereAnswer {
  bool found = false;
  // When found: the host path (for a file inside a disk image the form IMAGE::PATH), a line
  // of its own as it stands; then the notes, each a line: "from FILE, line N: LINE" (or
  // that it is a Linux path) and, where DOS may not write it, "read-only: WHY". Notes and
  // problem quote the configuration's text, which the programs show with its control
  // bytes in caret notation.
  std::string where;
  std::vector<std::string> notes;
  std::string problem;  // when not found: why, one line without the name
};

// Resolves the name (dos_drives.h) and tells where it is; a name that resolves to a host
// path where no file is, is not found.
WhereAnswer WhereIs(const std::string& name);

}  // namespace pc
