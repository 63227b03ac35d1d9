// The answer of --which NAME, shared by both programs: where a name is on the host and
// which configuration line says so.
#pragma once

#include <string>

namespace pc {

struct WhereAnswer {
  bool found = false;
  // When found: the host path on its own line (for a file inside a disk image the form
  // IMAGE::PATH), then "from FILE, line N: LINE" (or that it is a Linux path), then, where
  // DOS may not write it, "read-only: WHY".
  std::string lines;
  std::string problem;  // when not found: why, one line without the name
};

// Resolves the name (dos_drives.h) and tells where it is; a name that resolves to a host
// path where no file is, is not found.
WhereAnswer WhereIs(const std::string& name);

}  // namespace pc
