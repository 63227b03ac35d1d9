// What the report's tests share: a fresh working directory for the editor files they write,
// and where the area stands in such a file.
#pragma once

#include <cstdint>

#include "cfgutil/area/config_area.h"
#include "support/temp_dir.h"

namespace reporttest {

class ReportTest : public test_support::InTempDirTest {};

// Behind the signature and the version tag.
constexpr uint32_t kShortArea = cfg::kShortSignatureOffset + cfg::kAreaDistance;  // 14DABh
constexpr uint32_t kLongArea = cfg::kLongSignatureOffset + cfg::kAreaDistance;    // 161B7h

using test_support::DifferingOffsets;

}  // namespace reporttest
