// The save of host text files: the old file's permission bits, ACL and attributes,
// symbolic links, hard links, read-only files, a name that no longer refers to the file
// that was opened or a file written meanwhile (with and without the exchange), signals
// and faults that come while the save runs, the faults of disks and of FAT drives, and the lock.
// Temporary names and leftovers: save_leftovers_test.cpp.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/files/file_lock.h"
#include "platform/files/text_file.h"
#include "platform/headless/test_hooks.h"
#include "support/text_save.h"
#include "support/torvane_process.h"
#include "torvane/capture_text.h"
#include "torvane/converter.h"
#include "torvane/failure_codes.h"

namespace {

using torvane_test::FatDrive;
using torvane_test::NewText;
using torvane_test::OpenAndSave;
using torvane_test::ScratchDir;

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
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

// Another's file in a shared folder, saved by a member of its group: the new file is the
// saver's (only the superuser may give a file away) but keeps the old file's group, so
// that the group, its owner among them, may still write it.
TEST(SaveReplacing, AnothersFileKeepsItsGroupForAMemberOfIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser, to save as a user in a group";
  constexpr uid_t kSaver = 65534;
  constexpr gid_t kShared = 54321, kSaversOwn = 65534;
  ScratchDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  dir.Write("f", "old");
  ASSERT_EQ(chown(dir.PathOf("f").c_str(), 0, kShared), 0);
  ASSERT_EQ(chmod(dir.PathOf("f").c_str(), 0664), 0);
  const pid_t saver = fork();
  if (saver == 0) {
    const gid_t groups[] = {kShared};
    if (setgroups(1, groups) != 0 || setgid(kSaversOwn) != 0 || setuid(kSaver) != 0) _exit(2);
    int error = 0;
    _exit(OpenAndSave(dir.PathOf("f"), "new", &error) ? 0 : 1);
  }
  int status = 0;
  waitpid(saver, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  struct stat saved {};
  ASSERT_EQ(stat(dir.PathOf("f").c_str(), &saved), 0);
  EXPECT_EQ(dir.Read("f"), "new");
  EXPECT_EQ(saved.st_uid, kSaver);
  EXPECT_EQ(saved.st_gid, kShared);
  EXPECT_EQ(saved.st_mode & 07777, 0664u);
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
      {"the file appended to by a program that had it open",
       [](const ScratchDir& d) {
         const int appender = open(d.PathOf("f").c_str(), O_WRONLY | O_APPEND);
         [[maybe_unused]] ssize_t n = write(appender, "+more", 5);
         close(appender);
       },
       "old+more",
       {"f", "secret"}},
  };
  // With the exchange, what came out is put back; without it (a file system that has
  // none), the check right before the rename finds the name changed.
  for (const int exchangeFault : {0, EINVAL})
    for (const Case& c : cases) {
      SCOPED_TRACE(exchangeFault == 0 ? "exchange" : "no exchange");
      pc::SetSaveFault(pc::SaveCall::kExchange, exchangeFault);
      ScratchDir dir;
      dir.Write("f", "old");
      dir.Write("secret", "secret");
      pc::TextFile file;
      int error = 0;
      ASSERT_TRUE(pc::OpenForReading(dir.PathOf("f"), &file, &error));
      swapDir = &dir;
      swap = c.swap;
      pc::SetStepBeforeRename(RunSwap);
      EXPECT_FALSE(pc::SaveReplacing(file, NewText("new", "old"), &error)) << c.what;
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
  pc::SetSaveFault(pc::SaveCall::kExchange, 0);
}

// The save in a child process waits before its rename until the test has sent a signal.
int toTest[2], toSaver[2];
void WaitForTheTest() {
  [[maybe_unused]] ssize_t n = write(toTest[1], "s", 1);
  char go;
  n = read(toSaver[0], &go, 1);
}

// In the child process: saves "new" over dir's f, which holds "old", with the step set
// by setStep in place; the child's exit status says whether the save was done.
[[noreturn]] void SaveInChild(const ScratchDir& dir, void (*setStep)(pc::SaveStep),
                              pc::SaveStep step) {
  int error = 0;
  setStep(step);
  _exit(OpenAndSave(dir.PathOf("f"), "new", &error) ? 0 : 1);
}

// How the saving child ended, once it has; the pipes between it and the test are closed.
int StatusOfTheSaver(pid_t saver) {
  int status = 0;
  waitpid(saver, &status, 0);
  for (int fd : {toTest[0], toTest[1], toSaver[0], toSaver[1]}) close(fd);
  return status;
}

// Whether the file system of directory has unnamed files, which no signal leaves behind.
bool HasUnnamedFiles(const std::string& directory) {
  int descriptor = open(directory.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (descriptor < 0) return false;
  close(descriptor);
  return true;
}

TEST(SaveReplacing, SignalsDuringTheSaveLeaveNoTemporaryFile) {
  // Every signal that ends a program by default acts once the file is replaced; a kill,
  // which nothing holds back, comes while the new content has no name yet.
  struct Case {
    int signal;
    const char* content;
  };
  const Case cases[] = {
      {SIGTERM, "new"}, {SIGHUP, "new"},    {SIGQUIT, "new"},      {SIGINT, "new"},
      {SIGUSR1, "new"}, {SIGUSR2, "new"},   {SIGALRM, "new"},      {SIGPIPE, "new"},
      {SIGXCPU, "new"}, {SIGVTALRM, "new"}, {SIGPROF, "new"},      {SIGIO, "new"},
      {SIGPWR, "new"},  {SIGABRT, "new"},   {SIGRTMIN + 2, "new"}, {SIGRTMAX, "new"},
      {SIGKILL, "old"},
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
      // Its default action, whatever the test binary set before (SIGPIPE is often ignored).
      if (c.signal != SIGKILL) signal(c.signal, SIG_DFL);
      SaveInChild(dir, pc::SetStepBeforeRename, WaitForTheTest);
    }
    char ready = 0;
    ASSERT_EQ(read(toTest[0], &ready, 1), 1);
    kill(saver, c.signal);
    ASSERT_EQ(write(toSaver[1], "g", 1), 1);
    const int status = StatusOfTheSaver(saver);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal);
    EXPECT_EQ(dir.Read("f"), c.content);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
  }
}

// A fault signal cannot be held: sent while the new content stands under its temporary
// name, right before the exchange, or raised by a real fault there, it removes that name
// and then ends the program as it always did, the old file whole.
// A real fault: a write to a page that may only be read (the processor's fault, which no
// sanitizer takes for a bad pointer of the program's own).
void FaultHere() {
  void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

TEST(SaveReplacing, FaultSignalsWithTheExchangeHeldLeaveNoTemporaryFile) {
  struct Case {
    const char* what;
    int signal;
    pc::SaveStep step;  // run before the exchange, in the child
  };
  const Case cases[] = {
      {"kill -SEGV", SIGSEGV, WaitForTheTest}, {"kill -BUS", SIGBUS, WaitForTheTest},
      {"kill -SYS", SIGSYS, WaitForTheTest},   {"kill -FPE", SIGFPE, WaitForTheTest},
      {"kill -ILL", SIGILL, WaitForTheTest},   {"kill -TRAP", SIGTRAP, WaitForTheTest},
      {"a real fault", SIGSEGV, FaultHere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("f", "old");
    ASSERT_EQ(pipe(toTest), 0);
    ASSERT_EQ(pipe(toSaver), 0);
    pid_t saver = fork();
    if (saver == 0) {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      signal(c.signal, SIG_DFL);
      SaveInChild(dir, pc::SetStepBeforeExchange, c.step);
    }
    if (c.step == WaitForTheTest) {
      char ready = 0;
      ASSERT_EQ(read(toTest[0], &ready, 1), 1);
      // The save waits with its new content under the temporary name.
      EXPECT_EQ(dir.Names().size(), 2u);
      kill(saver, c.signal);
      ASSERT_EQ(write(toSaver[1], "g", 1), 1);
    }
    const int status = StatusOfTheSaver(saver);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_EQ(dir.Read("f"), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
  }
}

// A fault signal that the program was started ignoring (trap '' SEGV in the shell) and
// that another program sends is nothing to the save: it goes on and replaces the file, as
// if the signal had never come.
TEST(SaveReplacing, AnIgnoredFaultSignalSentDuringTheSaveChangesNothing) {
  for (const int sent : {SIGSEGV, SIGBUS, SIGSYS}) {
    SCOPED_TRACE(strsignal(sent));
    ScratchDir dir;
    dir.Write("f", "old");
    ASSERT_EQ(pipe(toTest), 0);
    ASSERT_EQ(pipe(toSaver), 0);
    pid_t saver = fork();
    if (saver == 0) {
      signal(sent, SIG_IGN);
      SaveInChild(dir, pc::SetStepBeforeExchange, WaitForTheTest);
    }
    char ready = 0;
    ASSERT_EQ(read(toTest[0], &ready, 1), 1);
    kill(saver, sent);
    ASSERT_EQ(write(toSaver[1], "g", 1), 1);
    const int status = StatusOfTheSaver(saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(dir.Read("f"), "new");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
  }
}

// The faults of a disk and of a file system without permissions, met by the save's host
// calls. A file system that cannot hold a mode (FAT: ENOSYS, EPERM) gets the file
// without one; a mode change that fails on a disk error fails the save before anything is
// replaced; a directory flush that fails after the rename is a failure too.
TEST(SaveReplacing, HostFaultsOfTheSave) {
  struct Case {
    const char* what;
    pc::SaveCall call;
    int error;
    bool saves;
    const char* content;
  };
  const Case cases[] = {
      {"mode refused (FAT, fusefat)", pc::SaveCall::kModeChange, ENOSYS, true, "new"},
      {"mode refused (FAT, the kernel's)", pc::SaveCall::kModeChange, EPERM, true, "new"},
      {"mode change meets a disk error", pc::SaveCall::kModeChange, EIO, false, "old"},
      {"exchange meets a disk error", pc::SaveCall::kExchange, EIO, false, "old"},
      {"directory flush fails", pc::SaveCall::kDirectoryFlush, EIO, false, "new"},
      {"directory flush not kept by the file system", pc::SaveCall::kDirectoryFlush, EINVAL, true,
       "new"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    dir.Write("f", "old");
    pc::SetSaveFault(c.call, c.error);
    int error = 0;
    EXPECT_EQ(OpenAndSave(dir.PathOf("f"), "new", &error), c.saves);
    pc::SetSaveFault(c.call, 0);
    EXPECT_EQ(error, c.saves ? 0 : c.error);
    EXPECT_EQ(dir.Read("f"), c.content);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"f"});
  }
}

// The converter itself under those faults, in a child: a failed directory flush is error
// 57 (device error), never "Conversion is complete!"; a refused mode is no failure.
TEST(SaveReplacing, TheConverterReportsAFailedFlush) {
  struct Case {
    pc::SaveCall call;
    int error;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      {pc::SaveCall::kDirectoryFlush, EIO, 57, "I just ran into error 57 "},
      {pc::SaveCall::kModeChange, EPERM, 0, "Conversion is complete!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ScratchDir dir;
    dir.Write("cap.ans", torvane_test::kCapture);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      close(output[1]);
      if (chdir(dir.path().c_str()) != 0) _exit(100);
      pc::SetSaveFault(c.call, c.error);
      char program[] = "torvane", name[] = "cap.ans";
      char* argv[] = {program, name, nullptr};
      _exit(torvane::TorvaneMain(2, argv));
    }
    close(output[1]);
    std::string shown;
    char buffer[512];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;)
      shown.append(buffer, static_cast<std::size_t>(got));
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << shown;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(c.status == 0, shown.find("Conversion is complete!") != std::string::npos);
  }
}

// The value of a file's extended attribute, or nullopt without it.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
  char value[4096];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  if (size < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(size));
}

// The replacement keeps the old file's extended attributes and its access ACL, where the
// file system holds them, and the mode that goes with the ACL.
TEST(SaveReplacing, KeepsTheAclAndTheExtendedAttributes) {
  ScratchDir dir;
  dir.Write("f", "old");
  const std::string f = dir.PathOf("f");
  if (setxattr(f.c_str(), "user.origin", "bbs", 3, 0) != 0) {
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  }
  const bool acl = std::system(("setfacl -m u:nobody:rw,g::r " + f + " 2>/dev/null").c_str()) == 0;
  const auto aclBefore = Attribute(f, "system.posix_acl_access");
  const mode_t modeBefore = ModeOf(f);
  int error = 0;
  ASSERT_TRUE(OpenAndSave(f, "new", &error)) << error;
  EXPECT_EQ(dir.Read("f"), "new");
  EXPECT_EQ(Attribute(f, "user.origin"), "bbs");
  if (acl) {
    ASSERT_TRUE(aclBefore.has_value());
    EXPECT_EQ(Attribute(f, "system.posix_acl_access"), aclBefore);
  }
  EXPECT_EQ(ModeOf(f), modeBefore);
}

// A file with another hard link is replaced under the name it was opened by only, as
// sed -i does: the other name keeps the old content.
TEST(SaveReplacing, ReplacesAHardLinkedFileUnderItsOneName) {
  ScratchDir dir;
  dir.Write("f", "old");
  ASSERT_EQ(link(dir.PathOf("f").c_str(), dir.PathOf("g").c_str()), 0);
  int error = 0;
  ASSERT_TRUE(OpenAndSave(dir.PathOf("f"), "new", &error)) << error;
  EXPECT_EQ(dir.Read("f"), "new");
  EXPECT_EQ(dir.Read("g"), "old");
}

// The open takes the file's lock and holds it to the end of the save: another program's
// lock is waited for; one held past the wait refuses the file (access refused, 75).
TEST(SaveReplacing, TheOpenWaitsForTheLockOfAnother) {
  ScratchDir dir;
  dir.Write("f", "old");
  const int other = open(dir.PathOf("f").c_str(), O_RDONLY);
  ASSERT_EQ(flock(other, LOCK_EX), 0);
  pc::SetLockWait(30);
  pc::TextFile file;
  int error = 0;
  EXPECT_FALSE(pc::OpenForReading(dir.PathOf("f"), &file, &error));
  EXPECT_EQ(torvane::FailureCodeFor(error, dir.PathOf("f")), torvane::kAccessRefused);
  pc::SetLockWait(pc::kLockWaitMs);
  flock(other, LOCK_UN);
  ASSERT_TRUE(pc::OpenForReading(dir.PathOf("f"), &file, &error));
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);  // held by the open now
  ASSERT_TRUE(pc::SaveReplacing(file, NewText("new", "old"), &error));
  pc::ReleaseTextFile(file);
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  close(other);
  EXPECT_EQ(dir.Read("f"), "new");
}

// On a FAT drive, where one can be mounted: the conversion succeeds and leaves no
// temporary file.
TEST(SaveReplacing, SavesOnAFatDrive) {
  ScratchDir dir;
  FatDrive drive(dir.path());
  if (!drive.mounted()) {
    GTEST_SKIP() << "no FAT drive can be mounted here (fusefat, mkfs.fat, /dev/fuse)";
  }
  drive.Write("CAPTURE.ANS", "old");
  int error = 0;
  const bool saved = OpenAndSave(drive.PathOf("CAPTURE.ANS"), "new", &error);
  EXPECT_TRUE(saved) << std::strerror(error);
  EXPECT_EQ(drive.Read("CAPTURE.ANS"), "new");
  EXPECT_EQ(drive.Names(), std::vector<std::string>{"CAPTURE.ANS"});
}

// A full FAT drive is a full disk, whatever the file system calls it (fusefat refuses a
// write that finds no free cluster as not permitted): nothing is replaced, nothing is left.
TEST(SaveReplacing, AFullFatDriveIsAFullDisk) {
  ScratchDir dir;
  FatDrive drive(dir.path());
  if (!drive.mounted()) {
    GTEST_SKIP() << "no FAT drive can be mounted here (fusefat, mkfs.fat, /dev/fuse)";
  }
  drive.Write("CAPTURE.ANS", "old");
  drive.Write("FILL", std::string(2 << 20, 'f'));  // more than the drive holds
  int error = 0;
  EXPECT_FALSE(OpenAndSave(drive.PathOf("CAPTURE.ANS"), std::string(64 << 10, 'n'), &error));
  EXPECT_EQ(error, ENOSPC) << std::strerror(error);
  EXPECT_EQ(drive.Read("CAPTURE.ANS"), "old");
  EXPECT_EQ(drive.Names(), (std::vector<std::string>{"CAPTURE.ANS", "FILL"}));
}

}  // namespace
