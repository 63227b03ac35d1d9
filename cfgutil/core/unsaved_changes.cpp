// The report of a session's unsaved changes (see unsaved_changes.h).
#include "cfgutil/core/unsaved_changes.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/report/print_report.h"
#include "platform/files/fresh_file.h"
#include "platform/files/image_file.h"
#include "platform/pc/console.h"
#include "platform/text/host_text.h"

namespace cfg {

std::string unsavedReportPath;

namespace {

// The editor file whose changes the report holds.
std::string unsavedEditorFile;

// A path as a shell command line takes it back: in single quotes unless every character is
// one that a shell leaves alone.
std::string ShellWord(const std::string& path) {
  const bool plain = !path.empty() && path.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789._-/+,:@%") == std::string::npos;
  if (plain) return path;
  std::string word = "'";
  for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace

void KeepChangesOfRefusedSave(SaveResult result) {
  pc::WriteLn(SaveRefusalText(result));
  const std::string kept = KeepUnsavedChanges();
  if (kept.empty()) {
    pc::WriteLn("The changes could not be written to a report; they are lost.");
    return;
  }
  pc::WriteLn("The changes are kept in " + pc::HostTextToPc(kept) + ".");
  pc::WriteLn("To bring them back: cfgutil --apply " +
              pc::HostTextToPc(ShellWord(kept) + " " + ShellWord(pc::NameToOpenAgain(targetFile))));
}

std::string UnsavedChangesNotice() {
  if (unsavedReportPath.empty()) return "";
  return "cfgutil: " + unsavedEditorFile + ": the changes that could not be saved are in " +
         unsavedReportPath + "; to bring them back: cfgutil --apply " +
         ShellWord(unsavedReportPath) + " " + ShellWord(unsavedEditorFile) + "\n";
}

std::string ChangedSettingsReport() {
  ConfigArea before = configArea;
  std::memcpy(&before, loadedArea, static_cast<std::size_t>(AreaSize()));
  return ReportOfChangesSince(before);
}

std::string KeepUnsavedChanges() {
  const std::vector<std::string> folders = {pc::FolderOf(targetFile.hostPath), ".",
                                            pc::HomeFolder()};
  int hostError = 0;
  unsavedEditorFile = pc::NameToOpenAgain(targetFile);
  unsavedReportPath = pc::WriteFreshFile(folders, pc::OwnName(targetFile), ".unsaved", ".txt",
                                         ChangedSettingsReport(), &hostError);
  return unsavedReportPath;
}

}  // namespace cfg
