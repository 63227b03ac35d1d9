// Reading a report of the area back (cfgutil --apply, and --set, whose NAME=VALUE is a report
// of one line): "name = value" lines in the names and forms cfgutil --print writes, with a
// trailing " (note)" ignored and blank lines and "#" lines skipped, each held to the rules
// of the screen that edits it. All or nothing: either every line is taken or the area stays
// as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cfg {

// A line that was refused, and why.
struct ReportRefusal {
  int line;  // from 1
  std::string rule;
};

// The lines of a text, without their ends ("\n" or "\r\n").
std::vector<std::string> ReportLines(std::string_view text);

// Applies the lines to configArea, loaded from a file in areaLayout at signatureOffset, as
// the editors would change it. Lines naming what the file is (its layout, offsets, size,
// marker) are checked against it. A value equal to what the file holds is no change and
// needs no rule. Returns the refusals; when there is any, configArea is left untouched.
std::vector<ReportRefusal> ApplyReportLines(const std::vector<std::string>& lines);

}  // namespace cfg
