// The two phases of a settings change: the file read for reading only and the lines worked
// on its area; then, only when the area changed, the file opened again for writing, found at
// the same place, and saved by the save of Quit/Save against the area as first read.
#include "cfgutil/report/change_settings.h"

#include <cstdio>
#include <cstring>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/startup_check.h"
#include "cfgutil/report/print_report.h"
#include "cfgutil/report/report_reader.h"
#include "platform/break/break_flag.h"
#include "platform/files/byte_stream.h"
#include "platform/files/dos_file.h"
#include "platform/pc/no_screen.h"
#include "platform/pc/program.h"
#include "platform/text/shown_name.h"

namespace cfg {
namespace {

constexpr int kRefused = 1;
// A report made for another layout is refused on nearly every line: the first ones say why.
constexpr std::size_t kRefusalsShown = 10;
// A whole report is some 20 KB; anything past a megabyte is no report (an endless device, a
// file given by mistake), and is not read to its end.
constexpr std::size_t kLongestReport = 1 << 20;

// A break ends the utility with this status wherever it comes.
constexpr int kBreakStatus = 255;

enum class ReadEnd { kWhole, kFailed, kTooLong, kBreak };

// Appends what read gives to *text, a chunk at a time, until a read of nothing.
template <typename Read>
ReadEnd ReadToEnd(const Read& read, std::string* text, int* hostError) {
  char buffer[4096];
  for (;;) {
    std::size_t got = 0;
    if (!read(buffer, sizeof buffer, &got, hostError)) return ReadEnd::kFailed;
    if (got == 0) return ReadEnd::kWhole;
    text->append(buffer, got);
    if (text->size() > kLongestReport) return ReadEnd::kTooLong;
  }
}

// A report from a file, a FIFO or a device, read to its end. A FIFO may wait for its writer
// as standard input does, and Ctrl-C there is a break too.
ReadEnd ReadReportFile(const std::string& path, std::string* text, int* hostError) {
  const pc::InterruptAsBreak interruptIsBreak;
  pc::DosFile report;
  if (!pc::OpenHostStreamForReading(path, &report, hostError, kLongestReport + 1))
    return pc::breakPending ? ReadEnd::kBreak : ReadEnd::kFailed;
  const ReadEnd end =
      ReadToEnd([&report](char* buffer, std::size_t size, std::size_t* got,
                          int* error) { return pc::ReadBlock(report, buffer, size, got, error); },
                text, hostError);
  pc::Close(report);
  return end == ReadEnd::kWhole && pc::breakPending ? ReadEnd::kBreak : end;
}

// A report from standard input, which may be a terminal or a pipe that stays open: Ctrl-C
// there is a break, as everywhere in the utility, and ends the wait.
ReadEnd ReadStandardInputReport(std::string* text, int* hostError) {
  const pc::InterruptAsBreak interruptIsBreak;
  const ReadEnd end = ReadToEnd(pc::ReadStandardInput, text, hostError);
  return end == ReadEnd::kFailed && pc::breakPending ? ReadEnd::kBreak : end;
}

// What the save phase, a program of its own, works with.
struct SaveOrder {
  std::string typedName;
  ConfigArea read{};           // the area as the first phase read it
  ConfigArea changed{};        // the area as the lines made it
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
  if (!check.detail.empty()) {
    Say(pc::ShownName(saveOrder.typedName) + ": " + pc::ShownName(check.detail) +
        "; nothing was written");
    return kRefused;
  }
  if (check.outcome == StartupOutcome::kNotFound && check.hostError != 0) {
    // It was read a moment ago: what fails now is the opening for writing (a read-only file).
    Say(pc::ShownName(saveOrder.typedName) + ": cannot be opened for writing (" +
        pc::HostErrorText(check.hostError) + "); nothing was written");
    return kRefused;
  }
  if (!check.Ready()) return StartupRefusalStatus(check, saveOrder.typedName);
  if (signatureOffset != saveOrder.foundAt) {
    Say(pc::ShownName(saveOrder.typedName) +
        ": no longer the file that was read; nothing was written");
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

// The lines of --set, or of a report whose last line may be cut.
int ChangeSettingsBy(std::string_view typedName, const std::vector<std::string>& lines,
                     std::string_view source, bool lastLineCut) {
  const StartupCheck check = CheckEditorFile(typedName, FileAccess::kReadOnly, Progress::kSilent);
  if (!check.Ready()) return StartupRefusalStatus(check, typedName);
  CloseTargetFile();
  saveOrder = SaveOrder{std::string(typedName), configArea, {}, signatureOffset, loadedFileSize};

  const std::vector<ReportRefusal> refusals = ApplyReportLines(lines, lastLineCut);
  for (std::size_t i = 0; i < refusals.size() && i < kRefusalsShown; ++i)
    Say(pc::ShownName(source) + ", line " + std::to_string(refusals[i].line) + ": " +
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

}  // namespace

int ChangeSettings(std::string_view typedName, const std::vector<std::string>& lines,
                   std::string_view source) {
  return ChangeSettingsBy(typedName, lines, source, false);
}

int ApplyReport(std::string_view reportPath, std::string_view typedName) {
  const bool standardInput = reportPath == "-";
  const std::string source = standardInput ? "standard input" : pc::ShownName(reportPath);
  std::string text;
  int hostError = 0;
  const ReadEnd end = standardInput ? ReadStandardInputReport(&text, &hostError)
                                    : ReadReportFile(std::string(reportPath), &text, &hostError);
  switch (end) {
    case ReadEnd::kWhole:
      break;
    case ReadEnd::kFailed:
      Say(source + ": " + pc::HostErrorText(hostError));
      return kRefused;
    case ReadEnd::kTooLong:
      Say(source + ": longer than any report (" + std::to_string(kLongestReport) +
          " bytes at most); nothing was written");
      return kRefused;
    case ReadEnd::kBreak:
      Say(source + ": stopped by a break; nothing was written");
      return kBreakStatus;
  }
  return ChangeSettingsBy(typedName, ReportLines(text), source, EndsInsideALine(text));
}

}  // namespace cfg
