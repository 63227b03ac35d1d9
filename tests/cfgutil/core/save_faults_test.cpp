// The save when the host lets it down: a file-size limit, a read-only file and directory,
// the file removed or replaced between the load and the save, and SIGKILL during the save.
// Whatever happens, the area in the file holds all its old bytes or all its new ones, the
// bytes around it are untouched, and a save that did not reach the file is never shown as
// one. Each session runs in a child process, so that a signal ends only the child.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "core_fixture.h"
#include "tools/demo_file.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cfgtest::kLongArea;
constexpr std::size_t kLongAreaEnd = kLongArea + cfg::kLongAreaSize;
constexpr const char* kSaveError = "Error saving configuration data.";

// How a session in a child process ended: by its exit code or by a signal, and whether the
// save's error message was on the screen at the end.
struct ChildEnd {
  bool signalled = false;
  int code = 0;  // exit code, or the signal's number
  bool saveError = false;
};

// Runs session() in a child with prepare() run there first (a limit, a signal mask).
ChildEnd RunInChild(const std::function<void()>& prepare,
                    const std::function<bool(pc::HeadlessSession&)>& session) {
  int report[2];
  if (pipe(report) != 0) return {true, -1, false};
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    prepare();
    pc::HeadlessSession s;
    const char shown = session(s) ? 1 : 0;
    if (write(report[1], &shown, 1) != 1) _exit(99);
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  waitpid(child, &status, 0);
  char shown = 0;
  const bool reported = read(report[0], &shown, 1) == 1;
  close(report[0]);
  if (WIFSIGNALED(status)) return {true, WTERMSIG(status), false};
  return {false, reported ? WEXITSTATUS(status) : 98, shown == 1};
}

// Every byte of the area changed: a save that stops part-way would show as a mix.
void ChangeEveryAreaByte() {
  for (int i = 0; i < cfg::kLongAreaSize; ++i) cfg::AreaBytes()[i] ^= 0x5A;
  cfg::changesMade = true;
}

Bytes WithEveryAreaByteChanged(Bytes file) {
  for (std::size_t i = kLongArea; i < kLongAreaEnd; ++i) file[i] ^= 0x5A;
  return file;
}

// What a file holds compared with the original and the fully saved one.
std::string State(const Bytes& file, const Bytes& original, const Bytes& saved) {
  if (file == original) return "old";
  if (file == saved) return "new";
  if (file.size() != original.size()) return "another length";
  for (std::size_t i = 0; i < file.size(); ++i)
    if ((i < kLongArea || i >= kLongAreaEnd) && file[i] != original[i]) return "outside changed";
  return "mixed";
}

class SaveFaultsTest : public cfgtest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    original_ = demo::MakeEditorFile(cfg::AreaLayout::LongLayout);
    saved_ = WithEveryAreaByteChanged(original_);
    WriteFile("QUORVEL.EXE", original_);
  }
  // The utility opens the file, the test's step runs in the menu, then Quit/Save and Y.
  static bool SaveSession(pc::HeadlessSession& s, const std::function<void()>& step) {
    s.Type("\r").Then(step).Type("qy");
    Run(s);
    return s.Screen().find(kSaveError) != std::string::npos;
  }
  Bytes original_, saved_;
};

// A file-size limit below the area refuses the whole write; one inside the area lets the
// kernel take only the bytes below it, which the save must not leave behind; one at the
// area's end lets the save through.
TEST_F(SaveFaultsTest, FileSizeLimit) {
  struct Case {
    const char* what;
    rlim_t limit;
    bool saves;
  };
  const Case cases[] = {
      {"below the area", kLongArea - 1, false},
      {"inside the area", kLongArea + 300, false},
      {"at the area's end", kLongAreaEnd, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("QUORVEL.EXE", original_);
    const ChildEnd end = RunInChild(
        [&] {
          struct rlimit limit{c.limit, c.limit};
          setrlimit(RLIMIT_FSIZE, &limit);
        },
        [](pc::HeadlessSession& s) { return SaveSession(s, ChangeEveryAreaByte); });
    EXPECT_FALSE(end.signalled) << "signal " << end.code;
    EXPECT_EQ(end.saveError, !c.saves);
    EXPECT_EQ(State(ReadFile("QUORVEL.EXE"), original_, saved_), c.saves ? "new" : "old");
  }
}

// A read-only file is refused at the start, before anything is read or written. A
// read-only directory changes nothing: the area is written in place and the directory
// gets no new entry.
TEST_F(SaveFaultsTest, ReadOnlyFileAndDirectory) {
  std::filesystem::permissions("QUORVEL.EXE", std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
  pc::HeadlessSession refused;
  refused.Type("\r");
  Run(refused);
  EXPECT_NE(refused.Screen().find("File not found."), std::string::npos) << refused.Screen();
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original_);

  std::filesystem::permissions("QUORVEL.EXE", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  std::filesystem::permissions(".", std::filesystem::perms::owner_read |
                                        std::filesystem::perms::owner_exec);
  pc::HeadlessSession saved;
  EXPECT_FALSE(SaveSession(saved, ChangeEveryAreaByte));
  std::filesystem::permissions(".", std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), saved_);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                          std::filesystem::directory_iterator()),
            1);
}

// The name no longer leads to the file that was loaded: the save writes nothing and says
// so, where writing to the open file would put the changes where no one finds them.
TEST_F(SaveFaultsTest, FileRemovedOrReplacedBeforeTheSave) {
  const Bytes other = demo::MakeEditorFile(cfg::AreaLayout::ShortLayout);
  struct Case {
    const char* what;
    std::function<void()> step;
    bool fileAfter;
  };
  const Case cases[] = {
      {"removed", [] { std::filesystem::remove("QUORVEL.EXE"); }, false},
      {"replaced", [&] {
         test_support::WriteBytes("NEW.EXE", other);
         std::filesystem::rename("NEW.EXE", "QUORVEL.EXE");
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("QUORVEL.EXE", original_);
    pc::HeadlessSession session;
    EXPECT_TRUE(SaveSession(session, [&] {
      ChangeEveryAreaByte();
      c.step();
    }));
    EXPECT_EQ(std::filesystem::exists("QUORVEL.EXE"), c.fileAfter);
    if (c.fileAfter) {
      EXPECT_EQ(ReadFile("QUORVEL.EXE"), other);
    }
  }
}

// SIGKILL at any moment of a run that saves over and over, two area contents in turn: the
// area afterwards is one of them whole, and nothing around it changed. The child says when
// its first save is done; the kill follows a random moment later.
TEST_F(SaveFaultsTest, SigkillDuringTheSave) {
  std::mt19937 random(20261224);
  int endedNew = 0;
  for (int run = 0; run < 40; ++run) {
    WriteFile("QUORVEL.EXE", original_);
    int saving[2];
    ASSERT_EQ(pipe(saving), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(saving[0]);
      pc::HeadlessSession s;
      s.Type("\r").Then([&] {
        for (bool first = true;; first = false) {
          ChangeEveryAreaByte();
          cfg::SaveConfigArea();
          if (first && write(saving[1], "s", 1) != 1) _exit(99);
        }
      });
      Run(s);
      _exit(0);
    }
    close(saving[1]);
    char started = 0;
    const bool reported = read(saving[0], &started, 1) == 1;
    close(saving[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(reported);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string state = State(ReadFile("QUORVEL.EXE"), original_, saved_);
    EXPECT_TRUE(state == "old" || state == "new") << "run " << run << ": " << state;
    if (state == "new") ++endedNew;
  }
  // The new content turns up, so the kills landed among the saves.
  EXPECT_GT(endedNew, 0);
}

}  // namespace
