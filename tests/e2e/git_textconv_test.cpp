// The git workflow of the README as a user runs it: editor files kept in a repository with
// cfgutil --textconv as their diff driver, a change made by cfgutil --set shown by git diff
// as report lines, and a second, unrelated .EXE (in lower case) that git diff, git log -p
// and git show still show, as a hex dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

std::string Shell(const std::string& command, int* status) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *status = pclose(pipe);
  }
  return out;
}

class GitTextconv : public test_support::InTempDirTest {};

TEST_F(GitTextconv, ASetChangeShowsAsReportLinesBesideAnotherExe) {
  if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no git";
  const std::string build = QV_BUILD_DIR;
  const std::string setup =
      "git init -q . && git config user.email qv@example.invalid && git config user.name qv && "
      "git config diff.quorvel.textconv '" + build + "/cfgutil --textconv' && "
      "echo '*.[Ee][Xx][Ee] diff=quorvel' > .gitattributes && " +
      build + "/make_demo_exe --long QUORVEL.EXE >/dev/null && "
      "printf 'MZ other program\\n' > tool.exe && git add . && git commit -qm one";
  int status = 0;
  ASSERT_EQ((Shell(setup, &status), status), 0);

  Shell(build + "/cfgutil --set pageLayers=2 QUORVEL.EXE && printf 'MZ changed\\n' > tool.exe",
      &status);
  ASSERT_EQ(status, 0);
  const std::string diff = Shell("git diff", &status);
  EXPECT_EQ(status, 0) << diff;
  EXPECT_NE(diff.find("-pageLayers = 8 (65536 bytes)\n+pageLayers = 2 (16384 bytes)\n"),
            std::string::npos)
      << diff;
  EXPECT_NE(diff.find("# not a Quorvel 3.00 editor file"), std::string::npos) << diff;
  EXPECT_NE(diff.find("+00000000: 4D 5A 20 63 68 61 6E 67"), std::string::npos) << diff;

  Shell("git commit -qam two", &status);
  ASSERT_EQ(status, 0);
  for (const char* command : {"git log -p", "git show", "git show HEAD~1"}) {
    const std::string out = Shell(command, &status);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    EXPECT_EQ(out.find("unable to read"), std::string::npos) << command;
  }
}

}  // namespace
