// make_demo_exe --long|--short FILE: writes a synthetic editor file for the configuration
// utility to open, with the area at its long (1614Eh) or short (14D42h) place.
#include <cstdio>
#include <cstring>

#include "tools/demo_file.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "--long") != 0 && std::strcmp(argv[1], "--short") != 0)) {
    std::fprintf(stderr, "usage: make_demo_exe --long|--short FILE\n");
    return 2;
  }
  const auto layout = std::strcmp(argv[1], "--long") == 0 ? cfg::AreaLayout::LongLayout
                                                          : cfg::AreaLayout::ShortLayout;
  const std::vector<uint8_t> bytes = demo::MakeEditorFile(layout);

  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
