// A save that Quit/Save cannot make loses no edit: the session's changes are left in a
// report of just the changed settings, named on the screen, which --apply brings back to
// the file once it can be written again; a lock held elsewhere may be waited for.
#include "cfgutil/core/unsaved_changes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/report/change_settings.h"
#include "core_fixture.h"
#include "platform/headless/test_hooks.h"
#include "tools/demo_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using cfgtest::kLongArea;
constexpr const char* kSaveError = "Error saving configuration data.";
constexpr const char* kReport = "./QUORVEL.EXE.unsaved-1.txt";
constexpr std::size_t kLayers = kLongArea + offsetof(cfg::ConfigArea, pageLayers);
constexpr std::size_t kColor = kLongArea + offsetof(cfg::ConfigArea, colorSets) + 5;

std::string TextOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The session's edits: three page layers and another colour for one item.
void Edit() {
  cfg::configArea.pageLayers = 3;
  cfg::AreaBytes()[kColor - kLongArea] = 0x1E;
  cfg::changesMade = true;
}

class UnsavedChangesTest : public cfgtest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    original_ = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
    WriteFile("QUORVEL.EXE", original_);
    cfg::unsavedReportPath.clear();
  }
  void TearDown() override {
    pc::SetLockWait(pc::kLockWaitMs);
    CoreTest::TearDown();
  }
  // Opens the file, edits, lets `meanwhile` do what another program does, then Quit/Save,
  // Y and the further answers.
  int RefusedSession(pc::HeadlessSession& s, const std::function<void()>& meanwhile,
                     const char* answers = "") {
    s.Type("\r").Then([&] {
      Edit();
      meanwhile();
    });
    s.Type("qy").Type(answers);
    return Run(s);
  }
  Bytes original_;
};

// Every way the save is refused leaves the report; with the file put right, --apply of the
// report makes the edits in it, and only them.
TEST_F(UnsavedChangesTest, EachRefusalLeavesAReportThatBringsTheChangesBack) {
  int held = -1;
  struct Case {
    const char* what;
    std::function<void()> meanwhile;  // what another program does while the session edits
    const char* reason;
    const char* answers;             // after Y to "Save changes?"
    std::function<void()> putRight;  // what the user does before --apply
  };
  const Bytes theirs = [&] {
    Bytes bytes = original_;
    bytes[kColor] = 0x2F;  // the other program's colour for the same item
    return bytes;
  }();
  const Case cases[] = {
      {"lock held, not waited for",
       [&] {
         pc::SetLockWait(20);
         held = open("QUORVEL.EXE", O_RDONLY);
         flock(held, LOCK_EX);
       },
       "Another program kept the file locked.", "n", [&] { close(held); }},
      {"replaced by a new file",
       [&] {
         fs::remove("QUORVEL.EXE");
         WriteFile("QUORVEL.EXE", original_);
       },
       "The file was changed, moved or replaced since it was loaded.", "", [] {}},
      {"another moved over it",
       [&] {
         WriteFile("NEW.EXE", original_);
         fs::rename("NEW.EXE", "QUORVEL.EXE");
       },
       "The file was changed, moved or replaced since it was loaded.", "", [] {}},
      {"removed", [] { fs::remove("QUORVEL.EXE"); },
       "The file was changed, moved or replaced since it was loaded.", "",
       [&] { WriteFile("QUORVEL.EXE", original_); }},
      {"truncated", [] { fs::resize_file("QUORVEL.EXE", 0); },
       "The file was changed, moved or replaced since it was loaded.", "",
       [&] { WriteFile("QUORVEL.EXE", original_); }},
      {"the same part saved by another", [&] { WriteFile("QUORVEL.EXE", theirs); },
       "Another program saved a setting that was changed here too.", "", [] {}},
      {"made read-only",
       [] { fs::permissions("QUORVEL.EXE", fs::perms::owner_read | fs::perms::group_read); },
       "The file is read-only.", "",
       [] { fs::permissions("QUORVEL.EXE", fs::perms::owner_write, fs::perm_options::add); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("QUORVEL.EXE", original_);
    fs::remove(kReport);
    pc::HeadlessSession s;
    EXPECT_EQ(RefusedSession(s, c.meanwhile, c.answers), 1);
    const std::string screen = s.Screen();
    EXPECT_NE(screen.find(kSaveError), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.reason), std::string::npos) << screen;
    EXPECT_NE(screen.find("The changes are kept in ./QUORVEL.EXE.unsaved-1.txt."),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("cfgutil --apply ./QUORVEL.EXE.unsaved-1.txt QUORVEL.EXE"),
              std::string::npos)
        << screen;
    EXPECT_EQ(cfg::unsavedReportPath, kReport);

    // Just the two edits, behind the lines that name the editor build.
    const std::string report = TextOf(kReport);
    EXPECT_NE(report.find("layout = long\n"), std::string::npos) << report;
    EXPECT_NE(report.find("layoutMarker = "), std::string::npos) << report;
    EXPECT_NE(report.find("pageLayers = 3"), std::string::npos) << report;
    EXPECT_NE(report.find("colorSet.color.05 = 0x1E"), std::string::npos) << report;
    EXPECT_EQ(report.find("colorSet.color.04"), std::string::npos) << report;
    EXPECT_EQ(report.find("command."), std::string::npos) << report;

    c.putRight();
    const Bytes before = ReadFile("QUORVEL.EXE");
    EXPECT_EQ(cfg::ApplyReport(kReport, "QUORVEL.EXE"), 0);
    Bytes expected = before;
    expected[kLayers] = 3;
    expected[kLayers + 1] = 0;
    expected[kColor] = 0x1E;
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), expected);
  }
}

// Waiting for a lock: Y tries again, and once the other program let go the save is made.
TEST_F(UnsavedChangesTest, YesAtTheLockQuestionTriesAgain) {
  pc::SetLockWait(20);
  const int held = open("QUORVEL.EXE", O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  pc::HeadlessSession s;
  s.Type("\r").Then(Edit).Type("qy").Then([&] {
    EXPECT_NE(s.Screen().find("Another program is using the file. Wait and try again? (Y/N)"),
              std::string::npos)
        << s.Screen();
    close(held);
  });
  s.Type("y");
  EXPECT_EQ(Run(s), 0);
  EXPECT_EQ(ReadFile("QUORVEL.EXE")[kLayers], 3);
  EXPECT_TRUE(cfg::unsavedReportPath.empty());
  EXPECT_FALSE(fs::exists(kReport));
}

// A link planted at the report's name is never followed: the file it points to stays as it
// was, and the report takes the next fresh name.
TEST_F(UnsavedChangesTest, APlantedLinkIsNotFollowed) {
  WriteFile("victim", Bytes{'v'});
  fs::create_symlink("victim", kReport);
  fs::create_symlink("nowhere", "./QUORVEL.EXE.unsaved-2.txt");
  pc::HeadlessSession s;
  EXPECT_EQ(RefusedSession(s, [] { fs::resize_file("QUORVEL.EXE", 0); }), 1);
  EXPECT_EQ(ReadFile("victim"), Bytes{'v'});
  EXPECT_FALSE(fs::exists("nowhere"));
  EXPECT_EQ(cfg::unsavedReportPath, "./QUORVEL.EXE.unsaved-3.txt");
  EXPECT_NE(TextOf(cfg::unsavedReportPath).find("pageLayers = 3"), std::string::npos);
}

// Where the editor file's folder takes no new file (here: it is gone), the report goes to
// the current folder.
TEST_F(UnsavedChangesTest, AFolderThatTakesNoFileSendsTheReportOnward) {
  fs::create_directory("dos");
  WriteFile("dos/QUORVEL.EXE", original_);
  pc::HeadlessSession s;
  s.Type("dos/quorvel\r").Then([] {
    Edit();
    fs::rename("dos", "gone");
  });
  s.Type("qy");
  EXPECT_EQ(Run(s), 1);
  EXPECT_EQ(cfg::unsavedReportPath, kReport);
  EXPECT_NE(TextOf(kReport).find("pageLayers = 3"), std::string::npos);
}

// An editor file whose name is as long as the file system takes: the report's name is cut
// from the editor file's name, never from the part that says what the report is.
TEST_F(UnsavedChangesTest, ALongNameIsCutWhereTheEditorsNameIs) {
  const std::string name = std::string(251, 'Q') + ".EXE";
  WriteFile(name, original_);
  pc::HeadlessSession s;
  s.Then([&] {
    Edit();
    fs::resize_file(name, 0);
  });
  s.Type("qy");
  EXPECT_EQ(Run(s, [&] { return cfg::CfgutilMain(name); }), 1);
  const std::string report = fs::path(cfg::unsavedReportPath).filename().string();
  EXPECT_EQ(report.size(), 255u) << report;
  EXPECT_TRUE(report.starts_with("QQQQ")) << report;
  EXPECT_TRUE(report.ends_with(".unsaved-1.txt")) << report;
  EXPECT_NE(TextOf(cfg::unsavedReportPath).find("pageLayers = 3"), std::string::npos);
}

}  // namespace
