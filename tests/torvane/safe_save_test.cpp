// The save of host text files: the old file's permission bits, symbolic links, read-only
// files, a name that no longer refers to the file that was opened, and signals that come
// while the save runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/text_file.h"
#include "support/torvane_process.h"

namespace {

using torvane_test::ScratchDir;

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Opens path as the converter does and saves bytes over it.
bool OpenAndSave(const std::string& path, const std::string& bytes, int* error) {
  pc::TextFile file;
  bool saved = pc::OpenForReading(path, &file, error) && pc::SaveReplacing(file, bytes, error);
  pc::ReleaseTextFile(file);
  return saved;
}

TEST(SaveReplacing, KeepsThePermissionBitsOfTheOldFile) {
  ScratchDir dir;
  for (mode_t mode : {mode_t{0640}, mode_t{0755}, mode_t{0602}}) {
    dir.Write("f", "old");
    ASSERT_EQ(chmod(dir.PathOf("f").c_str(), mode), 0);
    int error = 0;
    ASSERT_TRUE(OpenAndSave(dir.PathOf("f"), "new", &error)) << error;
    EXPECT_EQ(dir.Read("f"), "new");
    EXPECT_EQ(ModeOf(dir.PathOf("f")), mode);
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
}

TEST(SaveReplacing, SavesAFileWhoseNameIsAsLongAsNamesGet) {
  ScratchDir dir;
  const std::string name(255, 'n');
  dir.Write(name, "old");
  int error = 0;
  ASSERT_TRUE(OpenAndSave(dir.PathOf(name), "new", &error)) << error;
  EXPECT_EQ(dir.Read(name), "new");
}

TEST(SaveReplacing, ReplacesTheFileALinkPointsToAndKeepsTheLinks) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.PathOf("real").c_str(), 0755), 0);
  dir.Write("real/cap.ans", "old");
  // A link to a link in another directory, and an absolute one.
  ASSERT_EQ(symlink("cap.ans", dir.PathOf("real/inner.ans").c_str()), 0);
  ASSERT_EQ(symlink("real/inner.ans", dir.PathOf("link.ans").c_str()), 0);
  ASSERT_EQ(symlink(dir.PathOf("real/cap.ans").c_str(), dir.PathOf("abs.ans").c_str()), 0);
  for (const char* name : {"link.ans", "abs.ans"}) {
    int error = 0;
    ASSERT_TRUE(OpenAndSave(dir.PathOf(name), name, &error)) << error;
    struct stat link {};
    ASSERT_EQ(lstat(dir.PathOf(name).c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(dir.Read("real/cap.ans"), name);
  }
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"abs.ans", "link.ans", "real"}));
}

TEST(SaveReplacing, RefusesAFileWithoutWritePermissionBeforeWriting) {
  ScratchDir dir;
  dir.Write("ro", "old");
  ASSERT_EQ(chmod(dir.PathOf("ro").c_str(), 0444), 0);
  int error = 0;
  EXPECT_FALSE(OpenAndSave(dir.PathOf("ro"), "new", &error));
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(dir.Read("ro"), "old");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"ro"});
}

// What a step between the load and the rename does to the name "f" of the directory below.
const ScratchDir* swapDir = nullptr;
void (*swap)(const ScratchDir&) = nullptr;
void RunSwap() {
  swap(*swapDir);
}

TEST(SaveReplacing, RefusesWhenTheNameNoLongerRefersToTheOpenedFile) {
  struct Case {
    const char* what;
    void (*swap)(const ScratchDir&);
    // Afterwards: what "f" holds ("" for a directory), and the other names.
    std::string atName;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"a link to another file swapped in",
       [](const ScratchDir& d) {
         rename(d.PathOf("f").c_str(), d.PathOf("moved").c_str());
         symlink("secret", d.PathOf("f").c_str());
       },
       "secret",
       {"f", "moved", "secret"}},
      {"another file renamed over the name",
       [](const ScratchDir& d) {
         d.Write("other", "other");
         rename(d.PathOf("other").c_str(), d.PathOf("f").c_str());
       },
       "other",
       {"f", "secret"}},
      {"a directory put there",
       [](const ScratchDir& d) {
         rename(d.PathOf("f").c_str(), d.PathOf("moved").c_str());
         mkdir(d.PathOf("f").c_str(), 0755);
       },
       "",
       {"f", "moved", "secret"}},
      {"the file written meanwhile",
       [](const ScratchDir& d) { d.Write("f", "changed"); },
       "changed",
       {"f", "secret"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("f", "old");
    dir.Write("secret", "secret");
    pc::TextFile file;
    int error = 0;
    ASSERT_TRUE(pc::OpenForReading(dir.PathOf("f"), &file, &error));
    swapDir = &dir;
    swap = c.swap;
    pc::SetStepBeforeRename(RunSwap);
    EXPECT_FALSE(pc::SaveReplacing(file, "new", &error)) << c.what;
    pc::SetStepBeforeRename(nullptr);
    pc::ReleaseTextFile(file);
    EXPECT_EQ(error, pc::kFileChangedError) << c.what;
    struct stat atName {};
    ASSERT_EQ(lstat(dir.PathOf("f").c_str(), &atName), 0);
    if (c.atName.empty()) {
      EXPECT_TRUE(S_ISDIR(atName.st_mode)) << c.what;
    } else {
      EXPECT_EQ(dir.Read("f"), c.atName) << c.what;
    }
    EXPECT_EQ(dir.Read("secret"), "secret") << c.what;
    // The file that was opened, where the swap left it.
    if (std::find(c.names.begin(), c.names.end(), "moved") != c.names.end()) {
      EXPECT_EQ(dir.Read("moved"), "old") << c.what;
    }
    EXPECT_EQ(dir.Names(), c.names) << c.what;
  }
}

// The save in a child process waits before its rename until the test has sent a signal.
int toTest[2], toSaver[2];
void WaitForTheTest() {
  [[maybe_unused]] ssize_t n = write(toTest[1], "s", 1);
  char go;
  n = read(toSaver[0], &go, 1);
}

// Whether the file system of directory has unnamed files, which no signal leaves behind.
bool HasUnnamedFiles(const std::string& directory) {
  int descriptor = open(directory.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

TEST(SaveReplacing, SignalsDuringTheSaveLeaveNoTemporaryFile) {
  // The catchable ones act once the file is replaced; a kill, which nothing holds back,
  // comes while the new content has no name yet.
  struct Case {
    int signal;
    const char* content;
  };
  const Case cases[] = {
      {SIGTERM, "new"}, {SIGHUP, "new"}, {SIGQUIT, "new"}, {SIGINT, "new"}, {SIGKILL, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    ScratchDir dir;
    if (c.signal == SIGKILL && !HasUnnamedFiles(dir.path())) continue;
    dir.Write("f", "old");
    ASSERT_EQ(pipe(toTest), 0);
    ASSERT_EQ(pipe(toSaver), 0);
    pid_t saver = fork();
    if (saver == 0) {
      // A core dump of SIGQUIT would only take time.
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      pc::TextFile file;
      int error = 0;
      pc::SetStepBeforeRename(WaitForTheTest);
      bool saved = pc::OpenForReading(dir.PathOf("f"), &file, &error) &&
                   pc::SaveReplacing(file, "new", &error);
      _exit(saved ? 0 : 1);
    }
    char ready = 0;
    ASSERT_EQ(read(toTest[0], &ready, 1), 1);
    kill(saver, c.signal);
    ASSERT_EQ(write(toSaver[1], "g", 1), 1);
    int status = 0;
    waitpid(saver, &status, 0);
    for (int fd : {toTest[0], toTest[1], toSaver[0], toSaver[1]}) close(fd);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
    EXPECT_EQ(dir.Read("f"), c.content);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
  }
}

}  // namespace
