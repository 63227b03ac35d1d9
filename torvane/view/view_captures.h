// torvane --view: each capture written to standard output as the PC's screen shows it,
// the file itself never written.
#pragma once

#include <string>
#include <vector>

namespace torvane {

// A capture is read whole, up to this many bytes; a longer one is refused.
constexpr std::size_t kMaxViewBytes = std::size_t{16} << 20;

// Shows each named capture in turn ("-" is standard input). A capture that cannot be read
// or is too large is named on standard error and skipped, as is the rest of one cut to
// fit the canvas; a capture that still holds its caret pairs is shown as it stands, with a
// line on standard error that says how to convert it. The status: 0 when every capture
// was shown whole; else that of the first that was not (1 too large or cut, the failure
// code of a failed read, or of a failed write, which ends the run), 255 after a break.
int ViewCaptures(const std::vector<std::string>& names);

}  // namespace torvane
