// The report of cfgutil --print: the start-up's checks on a file opened for reading only,
// then one line per setting of the area, as the table of settings prints them.
#include "cfgutil/report/print_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/fatal_status.h"
#include "cfgutil/area/startup_check.h"
#include "cfgutil/area/startup_messages.h"
#include "platform/files/dos_file.h"
#include "platform/text/shown_name.h"

namespace cfg {
namespace {

// The lines that say which build of the editor the report is of.
bool DescribesTheBuild(const SettingLine& line) {
  return line.setting->use == Use::kChecked;
}

void WriteOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

int WriteReport() {
  CloseTargetFile();
  WriteOut(AreaReport());
  return StandardOutputStatus();
}

// The text conversion of a file that is no editor file of this version: one line that says
// so and why, then every byte as a hex dump of 16 bytes a line with the offset in front and
// the printable ASCII behind, so that a diff still shows where two such files differ.
int WriteHexDump(const std::string& hostPath, const StartupCheck& check) {
  pc::DosFile file;
  int hostError = 0;
  if (!pc::OpenHostFileForReading(hostPath, &file, &hostError))
    return StartupRefusalStatus(check, hostPath);
  std::string head = "# not a Quorvel " + ExpectedVersionText() + " editor file (" + check.message +
                     "); its bytes:\n";
  WriteOut(head);
  uint8_t bytes[16];
  uint32_t offset = 0;
  for (;;) {
    std::size_t got = 0;
    if (!pc::ReadBlock(file, bytes, sizeof bytes, &got, &hostError)) {
      pc::Close(file);
      std::fprintf(stderr, "%s\n", FatalErrorReport(hostError).c_str());
      return FatalExitStatus(hostError);
    }
    if (got == 0) break;
    char line[96];
    int used = std::snprintf(line, sizeof line, "%08X:", offset);
    for (std::size_t i = 0; i < sizeof bytes; ++i)
      used += i < got ? std::snprintf(line + used, sizeof line - used, " %02X", bytes[i])
                      : std::snprintf(line + used, sizeof line - used, "   ");
    used += std::snprintf(line + used, sizeof line - used, "  ");
    for (std::size_t i = 0; i < got; ++i)
      line[used++] = bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
    line[used++] = '\n';
    WriteOut({line, static_cast<std::size_t>(used)});
    offset += static_cast<uint32_t>(got);
  }
  pc::Close(file);
  return StandardOutputStatus();
}

}  // namespace

int StandardOutputStatus() {
  // A failed write of the stream's own leaves its error flag set even where the flush that
  // follows has nothing left to write; errno is still the write's.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "cfgutil: standard output: %s\n", std::strerror(errno));
  return 1;
}

int StartupRefusalStatus(const StartupCheck& check, std::string_view fileName) {
  // A drive letter's reason says more than the start-up's own words.
  const std::string& why = check.detail.empty() ? check.message : pc::ShownName(check.detail);
  std::fprintf(stderr, "cfgutil: %s: %s\n", pc::ShownName(fileName).c_str(), why.c_str());
  return check.outcome == StartupOutcome::kHostError ? FatalExitStatus(check.hostError) : 1;
}

std::string ReportLine(const ConfigArea& area, const SettingLine& line) {
  return line.name + " = " + line.setting->form->print(area, line);
}

std::string AreaReportOf(const ConfigArea& area,
                         const std::function<bool(const SettingLine&)>& chosen) {
  std::string out;
  for (const SettingLine& line : SettingLines())
    if (InThisLayout(line) && (DescribesTheBuild(line) || chosen(line)))
      out += ReportLine(area, line) + "\n";
  return out;
}

std::string AreaReport() {
  return AreaReportOf(configArea, [](const SettingLine&) { return true; });
}

std::string ReportOfChangesSince(const ConfigArea& before) {
  return AreaReportOf(configArea, [&before](const SettingLine& line) {
    return HeldValue(before, line) != HeldValue(configArea, line);
  });
}

int PrintReport(std::string_view typedName) {
  const StartupCheck check = CheckEditorFile(typedName, FileAccess::kReadOnly, Progress::kSilent);
  return check.Ready() ? WriteReport() : StartupRefusalStatus(check, typedName);
}

int PrintStandardInputReport() {
  const StartupCheck check = CheckStandardInput();
  return check.Ready() ? WriteReport() : StartupRefusalStatus(check, "standard input");
}

int PrintTextConversion(const std::string& hostPath) {
  const StartupCheck check = CheckHostFile(hostPath);
  if (check.Ready()) return WriteReport();
  // A file that cannot be read at all is no file to show; any other is shown as bytes.
  if (check.outcome == StartupOutcome::kNotFound || check.outcome == StartupOutcome::kHostError)
    return StartupRefusalStatus(check, hostPath);
  CloseTargetFile();
  return WriteHexDump(hostPath, check);
}

}  // namespace cfg
