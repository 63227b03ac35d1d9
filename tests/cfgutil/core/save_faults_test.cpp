// The save when the host lets it down: a file-size limit, a read-only file and directory,
// the file removed, replaced, copied over or truncated between the load and the save,
// another session that saved meanwhile, a lock held by another, and SIGKILL during the
// save.
// Whatever happens, the area in the file holds all its old bytes or all its new ones, the
// bytes around it are untouched, and a save that did not reach the file is never shown as
// one. Each session runs in a child process, so that a signal ends only the child.
#include <signal.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstddef>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "core_fixture.h"
#include "platform/files/file_lock.h"
#include "platform/headless/test_hooks.h"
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
  // The utility opens the file, the test's step runs in the menu, then Quit/Save and Y (and
  // N, should it ask whether to wait for a lock again).
  static bool SaveSession(pc::HeadlessSession& s, const std::function<void()>& step) {
    s.Type("\r").Then(step).Type("qyn");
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

// Another program writes the file between the load and the save. Whatever the file has
// become, unless it is still the editor file that was loaded, the save writes nothing, says
// so, and the run ends with status 1.
TEST_F(SaveFaultsTest, FileNoLongerTheOneLoaded) {
  const Bytes shortLayout = demo::MakeEditorFile(cfg::AreaLayout::ShortLayout);
  Bytes noise(200 * 1024);
  std::mt19937 random(23);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  // The file with one byte changed at offset, as another program leaves it.
  const auto patched = [&](std::size_t offset) {
    Bytes bytes = original_;
    bytes[offset] ^= 0xFF;
    return bytes;
  };
  struct Case {
    const char* what;
    std::function<void()> step;
    std::optional<Bytes> after;  // what the file holds at the end; none for no file
  };
  const Case cases[] = {
      {"removed", [] { std::filesystem::remove("QUORVEL.EXE"); }, std::nullopt},
      {"another renamed over it",
       [&] {
         test_support::WriteBytes("NEW.EXE", shortLayout);
         std::filesystem::rename("NEW.EXE", "QUORVEL.EXE");
       },
       shortLayout},
      {"a short-layout file copied over it in place",
       [&] { test_support::WriteBytes("QUORVEL.EXE", shortLayout); }, shortLayout},
      {"200 KB of noise copied over it in place",
       [&] { test_support::WriteBytes("QUORVEL.EXE", noise); }, noise},
      {"truncated", [] { std::filesystem::resize_file("QUORVEL.EXE", 0); }, Bytes{}},
      {"the signature changed", [&] { WriteFile("QUORVEL.EXE", patched(kLongArea - 105)); },
       patched(kLongArea - 105)},
      {"the version tag changed", [&] { WriteFile("QUORVEL.EXE", patched(kLongArea - 2)); },
       patched(kLongArea - 2)},
      {"the layout marker changed", [&] { WriteFile("QUORVEL.EXE", patched(kLongArea + 180)); },
       patched(kLongArea + 180)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("QUORVEL.EXE", original_);
    pc::HeadlessSession session;
    session.Type("\r").Then([&] {
      ChangeEveryAreaByte();
      c.step();
    });
    session.Type("qy");
    EXPECT_EQ(Run(session), 1);
    EXPECT_NE(session.Screen().find(kSaveError), std::string::npos) << session.Screen();
    EXPECT_EQ(std::filesystem::exists("QUORVEL.EXE"), c.after.has_value());
    if (c.after) {
      EXPECT_EQ(ReadFile("QUORVEL.EXE"), *c.after);
    }
  }
}

// Two sessions on one file: the other saves while this one is still in its menu. Parts
// that only one of them changed are all kept; a part that both changed, to different
// bytes, refuses this save, which then writes nothing.
TEST_F(SaveFaultsTest, AnotherSessionSavedMeanwhile) {
  constexpr std::size_t kHelpPath = kLongArea + offsetof(cfg::ConfigArea, helpPath);
  constexpr std::size_t kColor = kLongArea + offsetof(cfg::ConfigArea, colorSets) + 5;
  constexpr std::size_t kNextColor = kColor + 1;
  constexpr std::size_t kLayers = kLongArea + offsetof(cfg::ConfigArea, pageLayers);
  constexpr std::size_t kCommandKey = kLongArea + offsetof(cfg::ConfigArea, commandKeys) + 9;
  struct Change {
    std::size_t offset;
    uint8_t value;
  };
  struct Case {
    const char* what;
    std::vector<Change> other, mine;
    bool saves;
  };
  const Case cases[] = {
      {"different parts", {{kColor, 0x11}, {kHelpPath + 1, 'X'}},
       {{kNextColor, 0x22}, {kLayers, 7}, {kCommandKey, 0x3B}}, true},
      {"the same part, the same bytes", {{kColor, 0x11}}, {{kColor, 0x11}, {kLayers, 7}}, true},
      {"the same byte", {{kColor, 0x11}}, {{kColor, 0x22}}, false},
      {"other bytes of the help path", {{kHelpPath + 1, 'X'}}, {{kHelpPath + 2, 'Y'}}, false},
      {"two commands' keys", {{kCommandKey, 0x3B}}, {{kCommandKey + 40, 0x3C}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("QUORVEL.EXE", original_);
    Bytes theirs = original_;
    for (const Change& change : c.other) theirs[change.offset] = change.value;
    Bytes both = theirs;
    for (const Change& change : c.mine) both[change.offset] = change.value;
    pc::HeadlessSession session;
    session.Type("\r").Then([&] {
      for (const Change& change : c.mine) cfg::AreaBytes()[change.offset - kLongArea] = change.value;
      cfg::changesMade = true;
      WriteFile("QUORVEL.EXE", theirs);
    });
    session.Type("qy");
    EXPECT_EQ(Run(session), c.saves ? 0 : 1);
    EXPECT_EQ(session.Screen().find(kSaveError) != std::string::npos, !c.saves);
    EXPECT_EQ(ReadFile("QUORVEL.EXE"), c.saves ? both : theirs);
  }
}

// Another program holds the file's lock while the save comes: the save waits for it and
// writes only once it is let go; a lock that is never let go refuses the save.
TEST_F(SaveFaultsTest, WaitsForTheLockOfAnother) {
  const int other = open("QUORVEL.EXE", O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  bool untouchedWhileLocked = false;
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    untouchedWhileLocked = ReadFile("QUORVEL.EXE") == original_;
    flock(other, LOCK_UN);
  });
  pc::HeadlessSession session;
  EXPECT_FALSE(SaveSession(session, ChangeEveryAreaByte));
  holder.join();
  EXPECT_TRUE(untouchedWhileLocked);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), saved_);

  WriteFile("QUORVEL.EXE", original_);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  pc::SetLockWait(50);
  pc::HeadlessSession refused;
  EXPECT_TRUE(SaveSession(refused, ChangeEveryAreaByte)) << refused.Screen();
  pc::SetLockWait(pc::kLockWaitMs);
  close(other);
  EXPECT_EQ(ReadFile("QUORVEL.EXE"), original_);
}

// Two utilities save the same file at the same moment, each its own parts, with a span of
// writing that covers the other's part: under the lock, neither save reads the file before
// the other has written it, so both changes are in the file every time.
TEST_F(SaveFaultsTest, TwoSavesAtOnceKeepBothChanges) {
  constexpr std::size_t kColor = offsetof(cfg::ConfigArea, colorSets) + 30;
  constexpr std::size_t kLastCommand = cfg::kLongAreaSize - 4;
  for (int run = 0; run < 20; ++run) {
    WriteFile("QUORVEL.EXE", original_);
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t savers[2];
    for (int which = 0; which < 2; ++which) {
      savers[which] = fork();
      if (savers[which] == 0) {
        close(go[1]);
        pc::HeadlessSession s;
        s.Type("\r").Then([&] {
          if (which == 0) {
            cfg::AreaBytes()[kColor] ^= 0x77;
          } else {
            cfg::AreaBytes()[1] ^= 0x20;
            cfg::AreaBytes()[kLastCommand] ^= 0x01;
          }
          cfg::changesMade = true;
          char start;
          if (read(go[0], &start, 1) != 0) _exit(97);  // both start when the pipe closes
        });
        s.Type("qy");
        _exit(Run(s));
      }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t saver : savers) {
      int status = 0;
      waitpid(saver, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
    }
    Bytes expected = original_;
    expected[kLongArea + kColor] ^= 0x77;
    expected[kLongArea + 1] ^= 0x20;
    expected[kLongArea + kLastCommand] ^= 0x01;
    ASSERT_EQ(ReadFile("QUORVEL.EXE"), expected) << "run " << run;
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
