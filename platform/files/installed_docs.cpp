// The installed documentation, found from /proc/self/exe: an install keeps the programs'
// folder and the documentation folder at a fixed distance, so no prefix is compiled in and
// `cmake --install --prefix DIR`, the Debian package and a staged copy all find theirs.
#include "platform/files/installed_docs.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#ifndef QV_DOC_DIR_FROM_BIN
#error "the build names the documentation folder relative to the programs' folder"
#endif

namespace pc {

std::string InstalledDocFile(std::string_view fileName) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const std::filesystem::path file =
      (program.parent_path() / QV_DOC_DIR_FROM_BIN / fileName).lexically_normal();
  if (!std::filesystem::is_regular_file(file, error)) return {};
  return file.string();
}

std::string DocumentationPointer(std::string_view program) {
  const std::string name(program);
  const std::string guide = InstalledDocFile("README.md");
  if (guide.empty()) {
    return "\nManual page: docs/" + name + ".1 in the sources (man -l docs/" + name +
           ".1)\nUser guide: README.md in the sources (not installed)\n";
  }
  return "\nManual page: man " + name + "\nUser guide: " + guide + "\n";
}

}  // namespace pc
