// cfgutil --print FILE: a read-only report of an editor file's configuration area, one
// setting a line ("name = value"), in a fixed order that a person can read and diff. It
// runs on the host without the virtual PC's screen or keyboard.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cfgutil/area/config_area.h"
#include "cfgutil/report/settings.h"

namespace cfg {

struct StartupCheck;

// The report of the area as it stands in configArea, found at signatureOffset in the layout
// areaLayout: every line, each ended by "\n".
std::string AreaReport();
// The lines of area that chosen picks, in the report's order, and always the lines that
// describe the editor build (layout, offsets, size, marker), which --apply checks against
// the file it changes, so that a part of a report is never applied to another build.
std::string AreaReportOf(const ConfigArea& area,
                         const std::function<bool(const SettingLine&)>& chosen);
// The report of just the settings whose values differ between before and configArea, with
// the lines that describe the build: applied to a file as before, it makes configArea.
std::string ReportOfChangesSince(const ConfigArea& before);
// One line of the report, "name = value (note)", without its line end.
std::string ReportLine(const ConfigArea& area, const SettingLine& line);

// Opens the file named as it would be typed at "Modify file [QUORVEL]: " (the same name
// rules), for reading only, checks and loads it as the start-up does, and writes the report
// to standard output. A file the start-up would refuse gets the start-up's message on
// standard error instead (StartupRefusalStatus). Returns the exit status: 0 after the report, 1
// after a start-up failure message, the host's error number after a read error.
int PrintReport(std::string_view typedName);
// The same for the bytes of standard input (cfgutil --print -).
int PrintStandardInputReport();
// The text conversion for git (cfgutil --textconv FILE): the report of an editor file named
// by its host path as it stands; any other file that can be read gets one line saying what
// it is not, then a hex dump of its bytes, and status 0.
int PrintTextConversion(const std::string& hostPath);
// Standard output flushed: 0 when every byte written to it reached it, else 1 after a
// message on standard error (a full disk, a reader gone), so that a cut report or usage text
// never ends as a success.
int StandardOutputStatus();
// A start-up check that did not end in a loaded area: its words on standard error behind the
// program's name and the file's as given ("cfgutil: QV/QUORVEL.EXE: File not found."), so a
// loop over several files tells which; returns the status of a start-up failure (1), or the
// status of the host's error after a read error.
int StartupRefusalStatus(const StartupCheck& check, std::string_view fileName);

}  // namespace cfg
