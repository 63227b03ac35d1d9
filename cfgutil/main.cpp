// cfgutil's entry point: the command line (--help, --version, --print, --textconv, --set,
// --apply, --which, or the editor file's name; --dosbox-conf with any of them), then the
// configuration utility on the terminal.
#include <cstdio>
#include <optional>
#include <string>

#include "cfgutil/core/cfgutil_main.h"
#include "cfgutil/core/command_line.h"
#include "cfgutil/core/unsaved_changes.h"
#include "cfgutil/core/which_name.h"
#include "cfgutil/report/change_settings.h"
#include "cfgutil/report/print_report.h"
#include "platform/command_line/command_line.h"
#include "platform/files/dos_drives.h"
#include "platform/files/installed_docs.h"
#include "platform/terminal/terminal.h"

int main(int argc, char** argv) {
  const cfg::CommandLine line = cfg::ReadCommandLine(argc, argv);
  if (!line.problem.empty()) {
    std::fputs(pc::UsageErrorText("cfgutil", line.problem).c_str(), stderr);
    return pc::kUsageErrorStatus;
  }
  pc::GiveDosboxConfs(line.dosboxConfs);
  switch (line.command) {
    case cfg::Command::kHelp:
      std::fputs(cfg::kHelpText, stdout);
      std::fputs(pc::DocumentationPointer("cfgutil").c_str(), stdout);
      return cfg::StandardOutputStatus();
    case cfg::Command::kShowVersion:
      std::fputs(cfg::VersionText().c_str(), stdout);
      return cfg::StandardOutputStatus();
    case cfg::Command::kPrint:
      return line.names[0] == "-" ? cfg::PrintStandardInputReport()
                                  : cfg::PrintReport(line.names[0]);
    case cfg::Command::kTextconv:
      return cfg::PrintTextConversion(line.names[0]);
    case cfg::Command::kSet:
      return cfg::ChangeSettings(line.names[0], line.settings, "--set");
    case cfg::Command::kApply:
      return cfg::ApplyReport(line.report, line.names[0]);
    case cfg::Command::kWhich:
      return cfg::PrintWhere(line.report);
    case cfg::Command::kInteractive:
      break;
  }
  std::optional<std::string> targetName;
  if (!line.names.empty()) targetName = line.names[0];
  const int status = pc::RunInTerminal([&targetName] { return cfg::CfgutilMain(targetName); });
  // The screen that named the report may be gone with the terminal's alternate screen.
  std::fputs(cfg::UnsavedChangesNotice().c_str(), stderr);
  return status;
}
