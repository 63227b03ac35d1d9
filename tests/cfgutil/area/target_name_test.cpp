// The target name rules as one table: default name, upper case, ".EXE" added or kept, and
// the names that are refused.
#include "cfgutil/area/target_name.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* typed;
  const char* name;
  bool isExe;
};

constexpr Case kCases[] = {
    {"", "QUORVEL.EXE", true},
    {"ed", "ED.EXE", true},
    {"c:\\tools\\ed", "C:\\TOOLS\\ED.EXE", true},
    {"C:\\DIR.X\\ED", "C:\\DIR.X\\ED.EXE", true},  // a "." in a directory is no extension
    {"c:", "C:.EXE", true},
    {"ED.COM", "ED.COM", false},
    {"ed.exe", "ED.EXE", true},
    {"A.", "A.", false},
    {"/home/ann.b/ed", "/HOME/ANN.B/ED.EXE", true},  // "/" separates like "\"
    {"dir/x.exe", "DIR/X.EXE", true},
    {"tools.v2\\ed.1", "TOOLS.V2\\ED.1", false},
};

TEST(TargetNameRules, Table) {
  for (const Case& c : kCases) {
    const cfg::TargetName got = cfg::ApplyTargetNameRules(c.typed);
    EXPECT_EQ(got.name, c.name) << "typed: " << c.typed;
    EXPECT_EQ(got.isExe, c.isExe) << "typed: " << c.typed;
  }
}

}  // namespace
