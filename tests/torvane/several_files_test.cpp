// Several names on the command line, as the shell expands *.ans: each name converted in
// turn when each finds a file, else the joined name when it finds one, else each name; each
// failure named on standard error and skipped, and the status of the first failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/folder_listing.h"
#include "support/torvane_process.h"
#include "torvane/converter.h"

namespace {

using torvane_test::ErrorsApart;
using torvane_test::kCapture;
using torvane_test::kConverted;
using torvane_test::ScratchDir;
using torvane_test::TorvaneProcess;

const std::string kProgress = "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n";

std::string Converting(const std::string& name) {
  return "\nConverting file: " + name + "\n" + kProgress;
}

TEST(SeveralFiles, TheNamesAreFilesOfTheirOwnOrTheJoinedNameIsOne) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> arguments;
    std::vector<std::string> converted;  // the files converted; the others stay
    std::string output, errors;
    int status;
    std::string emptyFile = {};  // one of the files, written empty
  };
  const Case cases[] = {
      {"each name a file and the joined name too: each is converted, the other told",
       {"MY ART.ANS", "my", "art.ans"},
       {"my", "art.ans"},
       {"my", "art.ans"},
       Converting("my") + Converting("art.ans"),
       "torvane: \"my art.ans\" is a file too; the names were taken as one file each (to "
       "convert \"my art.ans\", give its name as one argument: torvane 'my art.ans')\n",
       0},
      {"a name finds no file: the joined name, found without regard to case",
       {"MY ART.ANS", "art.ans"},
       {"my", "art.ans"},
       {"MY ART.ANS"},
       Converting("my art.ans"),
       "",
       0},
      {"the joined file is empty: the refusal is told with its name, no name converted",
       {"a b", "a"},
       {"a", "b"},
       {},
       "\nThat file has 0 bytes!\n\n",
       "torvane: a b: not converted, the file has 0 bytes\n",
       1,
       "a b"},
      {"the joined name does not exist: each name is a file",
       {"my", "art.ans"},
       {"my", "art.ans"},
       {"my", "art.ans"},
       Converting("my") + Converting("art.ans"),
       "",
       0},
      {"the joined name is a folder: each name is a file",
       {"a b/x", "a", "b"},
       {"a", "b"},
       {"a", "b"},
       Converting("a") + Converting("b"),
       "",
       0},
      {"neither the joined name nor one of the names exists",
       {"a"},
       {"a", "b"},
       {"a"},
       Converting("a"),
       "torvane: b: skipped, file not found (error 53)\n",
       53},
      {"a joined name that ends in a blank",
       {"a ", "a"},
       {"a", ""},
       {"a "},
       Converting("a "),
       "",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    for (const std::string& name : c.files) {
      if (name.find('/') != std::string::npos) {
        ASSERT_EQ(mkdir(dir.PathOf(name.substr(0, name.find('/'))).c_str(), 0755), 0);
      }
      dir.Write(name, name == c.emptyFile ? "" : kCapture);
    }
    TorvaneProcess child(dir.path(), c.arguments, ErrorsApart());
    EXPECT_EQ(child.Finish(), c.status);
    EXPECT_EQ(child.output(), c.output);
    EXPECT_EQ(child.errors(), c.errors);
    for (const std::string& name : c.files) {
      bool converted = false;
      for (const std::string& done : c.converted) converted = converted || done == name;
      EXPECT_EQ(dir.Read(name), converted             ? kConverted
                                : name == c.emptyFile ? ""
                                                      : kCapture)
          << name;
    }
  }
}

TEST(SeveralFiles, NamesWhoseJoinedNameIsTooLongForAFileAreEachAFile) {
  // 30 names joined are 299 bytes, more than the 255 of a file name.
  ScratchDir dir;
  std::vector<std::string> names;
  std::string output;
  for (int i = 10; i < 40; ++i) {
    names.push_back("cap" + std::to_string(i) + ".ans");
    dir.Write(names.back(), kCapture);
    output += Converting(names.back());
  }
  TorvaneProcess child(dir.path(), names, ErrorsApart());
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(), output);
  EXPECT_EQ(child.errors(), "");
  for (const std::string& name : names) EXPECT_EQ(dir.Read(name), kConverted) << name;
}

TEST(SeveralFiles, EachFailureIsNamedAndSkippedAndTheRestConverted) {
  ScratchDir dir;
  dir.Write("one.ans", kCapture);
  dir.Write("big.ans", std::string(32767, 'a'));
  dir.Write("empty.ans", "");
  dir.Write("ro.ans", kCapture);
  ASSERT_EQ(chmod(dir.PathOf("ro.ans").c_str(), 0444), 0);
  dir.Write("three.ans", kCapture);
  TorvaneProcess child(dir.path(),
                       {"one.ans", "nope.ans", "big.ans", "empty.ans", "ro.ans", "sub/",
                        "nodir/x.ans", "three.ans"},
                       ErrorsApart());
  // The first failure was the missing file.
  EXPECT_EQ(child.Finish(), 53);
  // Never a prompt, a bell or the general message: the progress line of a file that
  // failed while it was saved ends there.
  EXPECT_EQ(child.output(), Converting("one.ans") +
                                "\nConverting file: ro.ans\n\nLoading, Changing, Saving, \n" +
                                Converting("three.ans"));
  EXPECT_EQ(child.errors(),
            "torvane: nope.ans: skipped, file not found (error 53)\n"
            "torvane: big.ans: skipped, the file is too large (more than 32,766 bytes)\n"
            "torvane: empty.ans: skipped, the file has 0 bytes\n"
            "torvane: ro.ans: skipped, access refused (error 75)\n"
            "torvane: sub/: skipped, bad file name (error 64)\n"
            "torvane: nodir/x.ans: skipped, path not found (error 76)\n");
  EXPECT_EQ(dir.Read("one.ans"), kConverted);
  EXPECT_EQ(dir.Read("three.ans"), kConverted);
  EXPECT_EQ(dir.Read("big.ans"), std::string(32767, 'a'));
  EXPECT_EQ(dir.Read("ro.ans"), kCapture);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"big.ans", "empty.ans", "one.ans",
                                                   "ro.ans", "three.ans"}));
}

TEST(SeveralFiles, TheStatusIsThatOfTheFirstFailure) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  const Case cases[] = {
      {{"one.ans", "two.ans"}, 0},
      {{"one.ans", "big.ans", "nope.ans"}, 1},
      {{"nope.ans", "big.ans"}, 53},
      {{"ro.ans", "one.ans", "nope.ans"}, 75},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    for (const char* name : {"one.ans", "two.ans", "ro.ans"}) dir.Write(name, kCapture);
    ASSERT_EQ(chmod(dir.PathOf("ro.ans").c_str(), 0444), 0);
    dir.Write("big.ans", std::string(40000, 'a'));
    TorvaneProcess child(dir.path(), c.arguments, ErrorsApart());
    EXPECT_EQ(child.Finish(), c.status) << c.arguments.front() << " " << c.arguments[1];
    EXPECT_EQ(dir.Read("big.ans"), std::string(40000, 'a'));
  }
}

// A file inside a disk image (IMAGE::DOSPATH) is refused, never converted: a conversion
// changes its length, which only the image's file system may. The image stays as it was.
TEST(SeveralFiles, AFileInsideADiskImageIsRefused) {
  ScratchDir dir;
  const std::string image(2048, '\xF6');
  dir.Write("disk.img", image);
  dir.Write("one.ans", kCapture);
  const std::string refusal =
      "the file is inside the disk image disk.img, which torvane does not write (a conversion "
      "changes the file's length); copy it out with mcopy, convert it, and copy it back, or "
      "convert it through a folder mount\n";
  {
    TorvaneProcess child(dir.path(), {"disk.img::ART\\LOGO.ANS"}, ErrorsApart());
    EXPECT_EQ(child.Finish(), 1);
    EXPECT_EQ(child.errors(), "torvane: disk.img::ART\\LOGO.ANS: " + refusal);
  }
  TorvaneProcess child(dir.path(), {"disk.img::LOGO.ANS", "one.ans"}, ErrorsApart());
  EXPECT_EQ(child.Finish(), 1);
  EXPECT_EQ(child.output(), Converting("one.ans"));
  EXPECT_EQ(child.errors(), "torvane: disk.img::LOGO.ANS: skipped, " + refusal);
  EXPECT_EQ(dir.Read("disk.img"), image);
  EXPECT_EQ(dir.Read("one.ans"), kConverted);
}

// The folder listings of a run over count files of one folder, named as the shell's glob
// names them: the run in a child, counted by the files library, every file converted.
long FolderReadsOver(int count) {
  ScratchDir dir;
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.ans", i);
    names.push_back(name);
    dir.Write(name, kCapture);
  }
  int counted[2];
  if (pipe(counted) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    if (chdir(dir.path().c_str()) != 0) _exit(100);
    std::vector<char*> argv{const_cast<char*>("torvane")};
    for (std::string& name : names) argv.push_back(name.data());
    argv.push_back(nullptr);
    const long before = pc::FolderListingCount();
    const int status = torvane::TorvaneMain(static_cast<int>(names.size() + 1), argv.data());
    const long reads = pc::FolderListingCount() - before;
    [[maybe_unused]] ssize_t put = write(counted[1], &reads, sizeof reads);
    _exit(status);
  }
  close(counted[1]);
  long reads = -1;
  if (read(counted[0], &reads, sizeof reads) != sizeof reads) reads = -1;
  close(counted[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const std::string& name : names) EXPECT_EQ(dir.Read(name), kConverted) << name;
  EXPECT_EQ(dir.Names().size(), static_cast<std::size_t>(count));  // no temporary file left
  return reads;
}

// The cost of a file must not grow with the folder: a run reads the folder at most once
// (the joined names, one name too long for a file, are looked up without regard to case),
// however many files it converts.
TEST(SeveralFiles, ARunReadsAFolderAtMostOnceHoweverManyFilesItConverts) {
  const long few = FolderReadsOver(5);
  EXPECT_LE(few, 1);
  EXPECT_EQ(FolderReadsOver(300), few);
}

}  // namespace
