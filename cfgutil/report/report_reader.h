// Reading a report of the area back (cfgutil --apply, and --set, whose NAME=VALUE is a report
// of one line): "name = value" lines in the names and forms cfgutil --print writes, with a
// closing " (note)" ignored and blank lines and "#" lines skipped, each read by the record
// of its setting in the table of settings. All or nothing: either every line is taken or the
// area stays as it was.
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

// The lines of a text, without their ends ("\n" or "\r\n") and without a byte order mark.
std::vector<std::string> ReportLines(std::string_view text);
// Whether the text's last line has no line end: a report cut short (a pipe closed early, a
// download stopped), since --print ends every line.
bool EndsInsideALine(std::string_view text);

// Applies the lines to configArea, loaded from a file in areaLayout at signatureOffset. A
// value equal to what the file holds is always taken. A new value is stored exactly as
// given (a help path given by name worked as the Help Directory screen works a typed line),
// unless its setting's rule refuses it; the lines that describe the editor build (layout,
// offsets, size, marker) are checked against the file, never applied. Two commands on one
// key and equal scan codes are judged on the area the whole report makes, and only where
// the report changed one of them. lastLineCut refuses the last line as cut. Returns the
// refusals, ordered by line; when there is any, configArea is left untouched.
std::vector<ReportRefusal> ApplyReportLines(const std::vector<std::string>& lines,
                                            bool lastLineCut = false);

}  // namespace cfg
