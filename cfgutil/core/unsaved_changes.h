// What a refused save leaves behind: the session's changes as a report of just the changed
// settings, which `cfgutil --apply REPORT FILE` brings back once the file can be written.
#pragma once

#include <string>

#include "cfgutil/area/area_file.h"

namespace cfg {

// The report lines (the --print form) of every setting whose line differs between the
// area as loaded (or as this session last saved it) and the area now, behind the lines that
// describe the editor build (layout, offsets, size, marker), which --apply checks, so that
// the report is refused by another build of the editor.
std::string ChangedSettingsReport();

// Writes ChangedSettingsReport into a new file named after the editor file, with "unsaved"
// in its name: beside the editor file, else in the current folder, else in the home
// folder. Returns its host path, or an empty string when no folder took it.
std::string KeepUnsavedChanges();

// After "Error saving configuration data." on the screen: the reason in a line, the report
// kept, and the command that brings it back (or why no report could be written).
void KeepChangesOfRefusedSave(SaveResult result);

// The report the last refused save of this run left; empty when none was written.
extern std::string unsavedReportPath;
// The line that names it on standard error once the screen is gone, with the command that
// brings it back; empty when no report was written.
std::string UnsavedChangesNotice();

}  // namespace cfg
