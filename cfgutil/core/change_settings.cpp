// The two phases of a settings change: the file read for reading only and the lines worked
// on its area; then, only when the area changed, the file opened again for writing, found at
// the same place, and saved by the save of Quit/Save against the area as first read.
#include "cfgutil/core/change_settings.h"

#include <cstdio>
#include <cstring>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/startup_check.h"
#include "cfgutil/core/print_report.h"
#include "cfgutil/core/report_reader.h"
#include "platform/files/dos_file.h"
#include "platform/pc/no_screen.h"
#include "platform/pc/program.h"

namespace cfg {
namespace {

constexpr int kRefused = 1;
// A report made for another layout is refused on nearly every line: the first ones say why.
constexpr std::size_t kRefusalsShown = 10;
// A whole report is some 20 KB; anything past a megabyte is no report (an endless device, a
// file given by mistake), and is not read to its end.
constexpr std::size_t kLongestReport = 1 << 20;

// What the save phase, a program of its own, works with.
struct SaveOrder {
  std::string typedName;
  ConfigArea read{};     // the area as the first phase read it
  ConfigArea changed{};  // the area as the lines made it
  uint32_t foundAt = 0;        // where the first phase found it
  int64_t foundFileSize = -1;  // and the file's length then
};
SaveOrder saveOrder;

void Say(const std::string& text) {
  std::fprintf(stderr, "cfgutil: %s\n", text.c_str());
}

bool SameArea(const ConfigArea& a, const ConfigArea& b) {
  return std::memcmp(&a, &b, static_cast<std::size_t>(AreaSize())) == 0;
}

// The save phase on the virtual PC, so that the save runs as under Quit/Save: its failure
// message and a fatal error's report reach standard error through the screen.
int SavePhase() {
  pc::AddExitProc(CloseTargetFile);
  const StartupCheck check =
      CheckEditorFile(saveOrder.typedName, FileAccess::kReadWrite, Progress::kSilent);
  if (check.outcome == StartupOutcome::kNotFound && check.hostError != 0) {
    // It was read a moment ago: what fails now is the opening for writing (a read-only file).
    Say(saveOrder.typedName + ": cannot be opened for writing (" +
        pc::HostErrorText(check.hostError) + "); nothing was written");
    return kRefused;
  }
  if (!check.Ready()) return StartupRefusalStatus(check);
  if (signatureOffset != saveOrder.foundAt) {
    Say(saveOrder.typedName + ": no longer the file that was read; nothing was written");
    CloseTargetFile();
    return kRefused;
  }
  // The save compares the file with the area as the lines found it, so that what another
  // program saved since then is kept, or the save refused where both changed one part.
  std::memcpy(loadedArea, &saveOrder.read, sizeof loadedArea);
  loadedFileSize = saveOrder.foundFileSize;
  configArea = saveOrder.changed;
  const bool saved = SaveConfigArea();
  CloseTargetFile();
  return saved ? 0 : kRefused;
}

}  // namespace

int ChangeSettings(std::string_view typedName, const std::vector<std::string>& lines,
                   std::string_view source) {
  const StartupCheck check = CheckEditorFile(typedName, FileAccess::kReadOnly, Progress::kSilent);
  if (!check.Ready()) return StartupRefusalStatus(check);
  CloseTargetFile();
  saveOrder = SaveOrder{std::string(typedName), configArea, {}, signatureOffset, loadedFileSize};

  const std::vector<ReportRefusal> refusals = ApplyReportLines(lines);
  for (std::size_t i = 0; i < refusals.size() && i < kRefusalsShown; ++i)
    Say(std::string(source) + ", line " + std::to_string(refusals[i].line) + ": " +
        refusals[i].rule);
  if (refusals.size() > kRefusalsShown)
    Say(std::to_string(refusals.size() - kRefusalsShown) + " more lines refused");
  if (!refusals.empty()) {
    Say("nothing was written");
    return kRefused;
  }
  if (SameArea(configArea, saveOrder.read)) return 0;
  saveOrder.changed = configArea;
  return pc::RunWithoutScreen(SavePhase);
}

int ApplyReport(std::string_view reportPath, std::string_view typedName) {
  const bool standardInput = reportPath == "-";
  const std::string source = standardInput ? "standard input" : std::string(reportPath);
  pc::DosFile report;
  int hostError = 0;
  const bool opened =
      standardInput ? pc::OpenStandardInput(&report, &hostError, kLongestReport + 1)
                    : pc::OpenHostStreamForReading(std::string(reportPath), &report, &hostError,
                                                   kLongestReport + 1);
  if (!opened) {
    Say(source + ": " + pc::HostErrorText(hostError));
    return kRefused;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    std::size_t got = 0;
    if (!pc::ReadBlock(report, buffer, sizeof buffer, &got, &hostError)) {
      pc::Close(report);
      Say(source + ": " + pc::HostErrorText(hostError));
      return kRefused;
    }
    if (got == 0) break;
    text.append(buffer, got);
    if (text.size() > kLongestReport) {
      pc::Close(report);
      Say(source + ": longer than any report (" + std::to_string(kLongestReport) +
          " bytes at most); nothing was written");
      return kRefused;
    }
  }
  pc::Close(report);
  return ChangeSettings(typedName, ReportLines(text), source);
}

}  // namespace cfg
