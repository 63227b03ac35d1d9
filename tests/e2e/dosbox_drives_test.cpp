// A drive letter means what DOSBox makes of it: cfgutil changes C:\QV\QUORVEL.EXE through
// the user's DOSBox configuration, and DOSBox itself (Debian's dosbox, without a screen),
// started with that configuration, copies C:\QV\QUORVEL.EXE to a second drive; the copy is
// the file cfgutil changed, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command, int* status) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *status = pclose(pipe);
  }
  return out;
}

TEST(DosboxDrives, DosboxFindsTheFileWhereCfgutilFoundIt) {
  if (std::system("command -v dosbox >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "DOSBox is missing: apt-get install dosbox";
  test_support::TempDir dir("dosbox-drives");
  ASSERT_FALSE(dir.path().empty());
  const fs::path home = dir.path() / "home", work = dir.path() / "work";
  fs::create_directories(home / ".dosbox");
  fs::create_directories(home / "my dos" / "Qv");
  fs::create_directories(work / "out");
  const std::string build = QV_BUILD_DIR;
  const std::string editor = (home / "my dos" / "Qv" / "quorvel.exe").string();
  int status = 0;
  Shell(build + "/make_demo_exe --long '" + editor + "'", &status);
  ASSERT_EQ(status, 0);
  // The user's own file, as DOSBox 0.74 finds it: a quoted folder with a blank below "~",
  // and a second drive relative to the folder DOSBox starts in.
  test_support::WriteText(home / ".dosbox" / "dosbox-0.74-3.conf",
                          "[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n"
                          "[autoexec]\nmount c \"~/my dos\"\nmount e out\n"
                          "copy c:\\qv\\quorvel.exe e:\\\nexit\n");
  // Neither program reads anything of the real user's.
  const std::string in = "cd '" + work.string() + "' && HOME='" + home.string() +
                         "' XDG_CONFIG_HOME='" + (home / ".config").string() + "' ";

  Shell(in + build + "/cfgutil --set pageLayers=2 'C:\\QV\\QUORVEL'", &status);
  ASSERT_EQ(status, 0);
  const std::string where = Shell(in + build + "/cfgutil --which 'C:\\QV\\QUORVEL'", &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(where, editor + "\nfrom ~/.dosbox/dosbox-0.74-3.conf, line 6: mount c \"~/my dos\"\n");

  Shell(in + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox", &status);
  ASSERT_EQ(status, 0);
  const fs::path copy = work / "out" / "QUORVEL.EXE";
  ASSERT_TRUE(fs::exists(copy)) << "DOSBox did not copy C:\\QV\\QUORVEL.EXE";
  EXPECT_EQ(test_support::ReadBytes(copy), test_support::ReadBytes(editor));
  // The copy is the changed file, read back through the second drive.
  const std::string report = Shell(in + build + "/cfgutil --print 'E:\\QUORVEL'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(report.find("\npageLayers = 2 "), std::string::npos) << report;
}

}  // namespace
