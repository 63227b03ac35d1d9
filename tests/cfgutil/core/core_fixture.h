// What the utility's session tests share: a temporary working directory, editor files
// written into it and read back with the area's place in them, and a run of the whole
// utility on the headless PC that also records the keyboard vector before and after.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cfgutil/area/config_area.h"
#include "cfgutil/core/cfgutil_main.h"
#include "platform/headless/headless.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/program.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

namespace cfgtest {

// The interrupt 9 vector when the utility started, and after its last exit procedure ran.
inline pc::InterruptHandler vectorBefore = nullptr;
inline pc::InterruptHandler vectorAfter = nullptr;

inline void RecordVectorAfter() {
  vectorAfter = pc::GetIntVec(pc::kKeyboardInterrupt);
}

// The utility as a user starts it without a name, to ask for one.
inline int AskingForTheName() {
  return cfg::CfgutilMain(std::nullopt);
}

// The utility as the next run starts it.
inline pc::ProgramMain programUnderTest = AskingForTheName;

// Registered before the utility registers its own, so it runs after all of them.
inline int CfgutilRecordingVector() {
  vectorBefore = pc::GetIntVec(pc::kKeyboardInterrupt);
  vectorAfter = nullptr;
  pc::AddExitProc(RecordVectorAfter);
  return programUnderTest();
}

// Runs in a fresh working directory, where the test writes its editor files.
class CoreTest : public test_support::InTempDirTest {
 protected:
  // Runs the utility, or a program that runs it with test lines of its own in the menu.
  static int Run(pc::HeadlessSession& session, pc::ProgramMain program = AskingForTheName) {
    programUnderTest = program;
    return session.Run(CfgutilRecordingVector);
  }
};

// Where the area stands in the editor file: behind the signature and the version tag.
constexpr uint32_t kShortArea = cfg::kShortSignatureOffset + 105;  // 14DABh
constexpr uint32_t kLongArea = cfg::kLongSignatureOffset + 105;    // 161B7h

using screen_test::TrimRight;
using test_support::DifferingOffsets;

}  // namespace cfgtest
