// libFuzzer target for the report reader of cfgutil --set and --apply: arbitrary text read
// onto the built-in area, in either layout. Never a crash; nothing written outside the area
// (the signature and version tag in front of it, and in the short layout the bytes behind
// its 174); a refusal leaves the area as it was; a line that is no "name = value", and a
// last line without its line end, are always refused; an area the text made is made again,
// byte for byte, by its own report read onto the area the text started from; and every line
// of the table of settings, as printed for that area, is taken by it as no change. A line of
// one numeric setting is taken or refused, and stored, as a model of the range says: any
// count in the Memory usage screen's range exactly as given.
//
// Input: byte 0 bit 0 picks the layout (set: long); the rest is the report's text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/report/print_report.h"
#include "cfgutil/report/report_reader.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Whether some line that is neither blank nor a comment has no "=".
bool HasLineWithoutEquals(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::string_view text = line;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
      text.remove_suffix(1);
    if (!text.empty() && text.front() != '#' && text.find('=') == std::string_view::npos)
      return true;
  }
  return false;
}

// The model of one numeric line, "pageLayers = N" or "animationEntries = N" in decimal:
// taken when N is the factory value or within the Memory usage screen's range, and then
// stored as given. Nothing when the text is no such line, with its line end.
struct NumericModel {
  bool taken;
  std::size_t offset;
  uint16_t stored;
};
bool ModelOfNumericLine(const std::string& text, NumericModel* model) {
  struct Field {
    const char* prefix;
    std::size_t offset;
    uint32_t factory, minimum, maximum;
  };
  constexpr Field kFields[] = {{"pageLayers = ", 74, 8, 1, 8},
                               {"animationEntries = ", 72, 16000, 200, 16000}};
  for (const Field& field : kFields) {
    const std::string_view prefix = field.prefix;
    if (!text.starts_with(prefix)) continue;
    if (!text.ends_with('\n')) return false;
    const std::string digits = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    if (digits.empty() || digits.size() > 5 || digits[0] == '0') return false;
    for (char c : digits)
      if (c < '0' || c > '9') return false;
    const uint32_t n = static_cast<uint32_t>(std::stoul(digits));
    if (n > 0xFFFF) return false;
    model->offset = field.offset;
    model->taken = n == field.factory || (n >= field.minimum && n <= field.maximum);
    model->stored = static_cast<uint16_t>(n);
    return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool isLong = (data[0] & 1) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  cfg::ResetConfigArea();
  cfg::areaLayout = isLong ? cfg::AreaLayout::LongLayout : cfg::AreaLayout::ShortLayout;
  cfg::signatureOffset = isLong ? cfg::kLongSignatureOffset : cfg::kShortSignatureOffset;
  // The reader works on the in-memory area alone; the signature and the version tag stand in
  // the constant built-in image, out of its reach.
  const cfg::ConfigArea before = cfg::configArea;

  const std::vector<std::string> lines = cfg::ReportLines(text);
  const bool cut = cfg::EndsInsideALine(text);
  const std::vector<cfg::ReportRefusal> refusals = cfg::ApplyReportLines(lines, cut);
  const cfg::ConfigArea after = cfg::configArea;

  const auto* areaBefore = reinterpret_cast<const uint8_t*>(&before);
  const auto* areaAfter = reinterpret_cast<const uint8_t*>(&after);
  if (!isLong)
    Require(std::memcmp(areaAfter + cfg::kShortAreaSize, areaBefore + cfg::kShortAreaSize,
                        cfg::kLongAreaSize - cfg::kShortAreaSize) == 0);
  if (HasLineWithoutEquals(lines) || cut) Require(!refusals.empty());
  NumericModel model{};
  if (ModelOfNumericLine(text, &model)) {
    Require(model.taken == refusals.empty());
    uint16_t stored = 0;
    std::memcpy(&stored, areaAfter + model.offset, sizeof stored);
    if (model.taken) Require(stored == model.stored);
  }
  for (const cfg::ReportRefusal& refusal : refusals)
    Require(refusal.line >= 1 && static_cast<std::size_t>(refusal.line) <= lines.size());
  if (!refusals.empty()) {
    Require(std::memcmp(areaAfter, areaBefore, sizeof before) == 0);
    return 0;
  }

  // The round trip: the report of what the text made, read onto where it started.
  const std::string report = cfg::AreaReport();
  cfg::configArea = before;
  Require(cfg::ApplyReportLines(cfg::ReportLines(report)).empty());
  Require(std::memcmp(&cfg::configArea, &after, sizeof after) == 0);

  // Each line of the table, as printed for the area, is that area's own value.
  for (const cfg::SettingLine& line : cfg::SettingLines()) {
    if (!cfg::InThisLayout(line)) continue;
    Require(cfg::ApplyReportLines({cfg::ReportLine(after, line)}).empty());
    Require(std::memcmp(&cfg::configArea, &after, sizeof after) == 0);
  }
  return 0;
}
