// cfgutil's entry point: the report of --print FILE, or the configuration utility on the
// terminal.
#include <string_view>

#include "cfgutil/core/cfgutil_main.h"
#include "cfgutil/core/print_report.h"
#include "platform/terminal/terminal.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--print") return cfg::PrintReport(argv[2]);
  return pc::RunInTerminal(cfg::CfgutilMain);
}
