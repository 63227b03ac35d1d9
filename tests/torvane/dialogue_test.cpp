// Whole transcripts of build/torvane: standard input in, standard output and the file's
// bytes out, for the command-line and the prompt paths, the length check and failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "support/torvane_process.h"

namespace {

using namespace std::string_literals;
using torvane_test::kBanner;
using torvane_test::kCapture;
using torvane_test::kConverted;
using torvane_test::RunTorvane;
using torvane_test::ScratchDir;

const std::string kNotice =
    "\n\aThat was not a valid filename or that file doesn't exist.\n"
    "     Press [CTRL-BREAK] at the prompt below to stop.\n\nPlease re-enter the filename: ";
const std::string kProgress = "\nLoading, Changing, Saving, Done.\n\nConversion is complete!\n";

// How RunTorvane shows an exit status other than 0.
std::string Status(int status) {
  return "exit status " + std::to_string(status) + ": ";
}
const std::string kEndOfInput = Status(1);

std::string GeneralMessage(const std::string& number) {
  return "I just ran into error " + number +
         " ,which I am not programmed\n"
         "to handle. I suggest that you check that you are using a valid DOS filename,\n"
         "and that the filename you entered exists. I am ending the program. \n\n";
}

TEST(Dialogue, ArgumentNamingAGoodFileConvertsWithoutBanner) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  EXPECT_EQ(RunTorvane(dir, {"cap.ans"}, ""), "\nConverting file: cap.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"cap.ans"});
}

TEST(Dialogue, ArgumentIsTheWholeTailAfterItsLeadingBlanks) {
  ScratchDir dir;
  dir.Write("my cap.ans", kCapture);
  EXPECT_EQ(RunTorvane(dir, {"  my", "cap.ans"}, ""),
            "\nConverting file: my cap.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("my cap.ans"), kConverted);
}

TEST(Dialogue, NameTypedAtThePromptConvertsWithoutConvertingLine) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  EXPECT_EQ(RunTorvane(dir, {}, "cap.ans\r\n"), kBanner + "cap.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

TEST(Dialogue, TypedLineGivesOnlyItsFirstField) {
  ScratchDir dir;
  dir.Write("one.ans", kCapture);
  dir.Write("two.ans", kCapture);
  dir.Write("a, b.ans", kCapture);
  EXPECT_EQ(RunTorvane(dir, {}, "one.ans,two.ans\n"), kBanner + "one.ans,two.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("one.ans"), kConverted);
  EXPECT_EQ(dir.Read("two.ans"), kCapture);
  // An opening quote without its partner takes the rest of the line, comma and all.
  EXPECT_EQ(RunTorvane(dir, {}, "  \"a, b.ans\n"), kBanner + "  \"a, b.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("a, b.ans"), kConverted);
}

TEST(Dialogue, MissingNameWithoutArgumentGivesNotice) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  // A missing file, then an empty line, then the good name.
  EXPECT_EQ(RunTorvane(dir, {}, "nope.ans\n\ncap.ans\n"),
            kBanner + "nope.ans\n" + kNotice + "\n" + kNotice + "cap.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

TEST(Dialogue, MissingArgumentFileBringsBannerBackEachTime) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  // The argument's name never reappears as "Converting file: " for a typed name.
  EXPECT_EQ(RunTorvane(dir, {"nope.ans"}, "other.ans\n\ncap.ans\n"),
            kBanner + "other.ans\n" + kBanner + "\n" + kBanner + "cap.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

TEST(Dialogue, TypedNameEqualToTheArgumentGetsConvertingLine) {
  ScratchDir dir;
  torvane_test::TorvaneProcess child(dir.path(), {"late.ans"});
  ASSERT_TRUE(child.WaitFor("convert: "));
  dir.Write("late.ans", kCapture);  // the argument's file appears while the prompt waits
  child.Send("late.ans\n");
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(), kBanner + "late.ans\n\nConverting file: late.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("late.ans"), kConverted);
}

TEST(Dialogue, NamesEndingInDriveOrDirectoryMarkAreRefusedUnopened) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  // Directories that exist: an open would succeed or fail differently, the notice is
  // given from the name alone. The argument gets the notice too, not the banner.
  ASSERT_EQ(mkdir(dir.PathOf("sub").c_str(), 0755), 0);
  EXPECT_EQ(RunTorvane(dir, {"sub/"}, "A:\nsub\\\ncap.ans\n"),
            kNotice + "A:\n" + kNotice + "sub\\\n" + kNotice + "cap.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
}

TEST(Dialogue, PipedLineFollowsTheKeyRulesAndIsEchoedOnce) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  // Esc (1Bh) clears, Backspace (08h) takes one back, bytes outside 20h-7Eh are ignored.
  EXPECT_EQ(RunTorvane(dir, {},
                       "junk\x1b"
                       "caq\x08p.an\x01\ts\n"),
            kBanner + "cap.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("cap.ans"), kConverted);
  // At most 255 characters are taken.
  EXPECT_EQ(RunTorvane(dir, {}, std::string(300, 'a') + "\n"),
            kEndOfInput + kBanner + std::string(255, 'a') + "\n" + kNotice + "\n");
}

TEST(Dialogue, EndOfInputAtThePromptEndsTheProgram) {
  ScratchDir dir;
  EXPECT_EQ(RunTorvane(dir, {}, ""), kEndOfInput + kBanner + "\n");
  EXPECT_EQ(RunTorvane(dir, {}, "nope.ans"), kEndOfInput + kBanner + "nope.ans\n" + kNotice + "\n");
}

TEST(Dialogue, MissingDirectoryEndsWithCode76) {
  ScratchDir dir;
  EXPECT_EQ(RunTorvane(dir, {"nodir/cap.ans"}, ""), Status(76) + GeneralMessage("76"));
  EXPECT_EQ(RunTorvane(dir, {}, "nodir/cap.ans\n"),
            Status(76) + kBanner + "nodir/cap.ans\n" + GeneralMessage("76"));
}

TEST(Dialogue, DirectoryNamedAsTheFileIsAccessRefused) {
  ScratchDir dir;
  ASSERT_EQ(mkdir(dir.PathOf("sub").c_str(), 0755), 0);
  EXPECT_EQ(RunTorvane(dir, {"sub"}, ""), Status(75) + GeneralMessage("75"));
}

TEST(Dialogue, ReadOnlyFileFailsWith75AfterSavingAndStaysUnchanged) {
  ScratchDir dir;
  dir.Write("ro.ans", kCapture);
  ASSERT_EQ(chmod(dir.PathOf("ro.ans").c_str(), 0444), 0);
  EXPECT_EQ(RunTorvane(dir, {"ro.ans"}, ""),
            Status(75) + "\nConverting file: ro.ans\n\nLoading, Changing, Saving, " +
                GeneralMessage("75"));
  EXPECT_EQ(dir.Read("ro.ans"), kCapture);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"ro.ans"});
}

TEST(Dialogue, DiskFillingDuringTheWriteFailsWith61AndKeepsTheOldFile) {
  ScratchDir dir;
  std::string capture;
  for (int i = 0; i < 200; ++i) capture += "^[[1;3" + std::to_string(i % 8) + "mline\r\n";
  dir.Write("big.ans", capture);
  torvane_test::ChildOptions limited;
  limited.fileSizeLimit = 512;
  EXPECT_EQ(RunTorvane(dir, {"big.ans"}, "", limited),
            Status(61) + "\nConverting file: big.ans\n\nLoading, Changing, Saving, " +
                GeneralMessage("61"));
  EXPECT_EQ(dir.Read("big.ans"), capture);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"big.ans"});
}

TEST(Dialogue, LengthCheckRefusesOversizedAndEmptyFiles) {
  ScratchDir dir;
  const std::string filler(100, 'a');
  std::string largest = filler + "^[" + std::string(32766 - 102, 'a');
  dir.Write("largest.ans", largest);
  EXPECT_EQ(RunTorvane(dir, {"largest.ans"}, ""), "\nConverting file: largest.ans\n" + kProgress);
  EXPECT_EQ(dir.Read("largest.ans"), filler + "\x1b" + std::string(32766 - 102, 'a'));

  std::string tooLarge = "^[" + std::string(32767 - 2, 'a');
  dir.Write("large.ans", tooLarge);
  EXPECT_EQ(RunTorvane(dir, {"large.ans"}, ""), Status(1) + "\n\aThe file is too large!\n\n");
  EXPECT_EQ(dir.Read("large.ans"), tooLarge);

  dir.Write("empty.ans", "");
  EXPECT_EQ(RunTorvane(dir, {}, "empty.ans\n"),
            Status(1) + kBanner + "empty.ans\n" + "\nThat file has 0 bytes!\n\n");
  EXPECT_EQ(dir.Read("empty.ans"), "");
}

using torvane_test::Sauce;

TEST(Dialogue, EverythingFromTheFirstEndOfTextByteOnIsKept) {
  struct Case {
    const char* what;
    std::string file, saved;
  };
  const Case cases[] = {
      {"no 1Ah", kCapture, kConverted},
      {"1Ah in the middle", kCapture + "\x1a^[tail\x1a", kConverted + "\x1a^[tail\x1a"},
      {"1Ah first", "\x1a" + kCapture, "\x1a" + kCapture},
      {"a SAUCE record counts the picture", kCapture + "\x1a" + Sauce(kCapture.size()),
       kConverted + "\x1a" + Sauce(kConverted.size())},
      {"a SAUCE record that counted less is left", kCapture + "\x1a" + Sauce(1),
       kConverted + "\x1a" + Sauce(1)},
      {"\"SAUCE00\" not at the end is no record", kCapture + "\x1a" + Sauce(kCapture.size()) + "x",
       kConverted + "\x1a" + Sauce(kCapture.size()) + "x"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    dir.Write("cap.ans", c.file);
    EXPECT_EQ(RunTorvane(dir, {"cap.ans"}, ""), "\nConverting file: cap.ans\n" + kProgress)
        << c.what;
    EXPECT_EQ(dir.Read("cap.ans"), c.saved) << c.what;
  }
}

TEST(Dialogue, LongNameStartsOnANewLineAtTheEightiethColumn) {
  ScratchDir dir;
  std::string name(70, 'n');
  dir.Write(name, kCapture);
  EXPECT_EQ(RunTorvane(dir, {name}, ""), "\nConverting file: \n" + name + "\n" + kProgress);
}

TEST(Dialogue, CtrlCByteAtThePromptEndsAfterEnter) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  // The empty name would bring the notice; only its leading line break is written.
  EXPECT_EQ(RunTorvane(dir, {}, "\x03\n"), Status(255) + kBanner + "\n\n");
  EXPECT_EQ(RunTorvane(dir, {}, "cap\x03.ans\n"), Status(255) + kBanner + "cap.ans\n\n");
  EXPECT_EQ(dir.Read("cap.ans"), kCapture);
}

TEST(Dialogue, InterruptSignalAtThePromptEndsBeforeLoading) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  torvane_test::TorvaneProcess child(dir.path(), {});
  ASSERT_TRUE(child.WaitFor("convert: "));
  kill(child.pid(), SIGINT);
  child.Send("cap.ans\n");
  EXPECT_EQ(child.Finish(), 255);
  EXPECT_EQ(child.output(), kBanner + "cap.ans\n\n");
  EXPECT_EQ(dir.Read("cap.ans"), kCapture);
}

using torvane_test::ChildOptions;
using torvane_test::TorvaneProcess;

// The file is opened before the first output; with the output held there, the name is
// changed under the program before it loads and saves.
TEST(Dialogue, FileReplacedAfterTheOpenIsLeftAloneWithCode58) {
  ScratchDir dir;
  dir.Write("cap.ans", kCapture);
  dir.Write("other.ans", "other");
  ChildOptions held;
  held.outputHeld = true;
  TorvaneProcess child(dir.path(), {"cap.ans"}, held);
  ASSERT_TRUE(child.WaitUntilOpen(dir.PathOf("cap.ans")));
  ASSERT_EQ(rename(dir.PathOf("cap.ans").c_str(), dir.PathOf("moved.ans").c_str()), 0);
  ASSERT_EQ(symlink("other.ans", dir.PathOf("cap.ans").c_str()), 0);
  EXPECT_EQ(child.Finish(), 58);
  EXPECT_EQ(child.output(),
            "\nConverting file: cap.ans\n\nLoading, Changing, Saving, " + GeneralMessage("58"));
  EXPECT_EQ(dir.Read("moved.ans"), kCapture);
  EXPECT_EQ(dir.Read("other.ans"), "other");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"cap.ans", "moved.ans", "other.ans"}));
}

// The drive letter through a DOS machine whose C: is the scratch folder (its configuration
// kept elsewhere).
TEST(Dialogue, NamesAreFoundAsDosFindsThem) {
  ScratchDir dir, machine;
  machine.Write("dosbox.conf", "[autoexec]\nmount c \"" + dir.path() + "\"\n");
  ASSERT_EQ(mkdir(dir.PathOf("CAPS").c_str(), 0755), 0);
  for (const char* name : {"c:caps\\logo.ans", "caps/Logo.ANS", "caps\\LOGO.ans"}) {
    dir.Write("CAPS/LOGO.ANS", kCapture);
    EXPECT_EQ(RunTorvane(dir, {"--dosbox-conf", machine.PathOf("dosbox.conf"), name}, ""),
              std::string("\nConverting file: ") + name + "\n" + kProgress);
    EXPECT_EQ(dir.Read("CAPS/LOGO.ANS"), kConverted) << name;
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"CAPS"});
}

TEST(Dialogue, ControlBytesOfANameAreShownInCaretNotation) {
  struct Case {
    std::string name, shown;
  };
  const Case kCases[] = {
      {"a\x1b[2J\x07\x7f.ans", "a^[[2J^G^?.ans"},
      // C1 controls, as bytes of their own and in UTF-8: CSI (9Bh) clears no screen. The
      // letters around them, "é" and "Ā" (C4h 80h, whose second byte is no C1), stay.
      {"b\x9b"
       "2J\xc2\x9b"
       "2J\xc3\xa9\xc4\x80.ans",
       "bM-^[2JM-^[2J\xc3\xa9\xc4\x80.ans"},
      // An overlong form (E0h 82h 9Bh) and a surrogate (EDh A0h 9Bh) are no characters:
      // their C1 bytes are controls of their own.
      {"c\xe0\x82\x9b"
       "2J\xed\xa0\x9b.ans",
       "c\xe0M-^BM-^[2J\xed\xa0M-^[.ans"},
  };
  for (const Case& c : kCases) {
    ScratchDir dir;
    dir.Write(c.name, kCapture);
    EXPECT_EQ(RunTorvane(dir, {c.name}, ""), "\nConverting file: " + c.shown + "\n" + kProgress);
    EXPECT_EQ(dir.Read(c.name), kConverted);
  }
}

// The working directory lies so deep that the file's absolute path is longer than any
// path the host takes in one piece; the name relative to it is short.
TEST(Dialogue, AFileBeyondTheLongestAbsolutePathConverts) {
  ScratchDir dir;
  std::string deep = dir.path();
  while (deep.size() < 3900) {
    deep += "/" + std::string(200, 'd');
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  const std::string name(250, 'f');
  ASSERT_GT(deep.size() + 1 + name.size(), static_cast<std::size_t>(PATH_MAX));
  int directory = open(deep.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  int file = openat(directory, name.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(write(file, kCapture.data(), kCapture.size()), static_cast<ssize_t>(kCapture.size()));
  close(file);

  TorvaneProcess child(deep, {name});
  EXPECT_EQ(child.Finish(), 0);
  EXPECT_EQ(child.output(), "\nConverting file: \n" + name + "\n" + kProgress);
  char saved[64] = {};
  file = openat(directory, name.c_str(), O_RDONLY);
  ASSERT_GE(read(file, saved, sizeof saved), 0);
  close(file);
  EXPECT_EQ(std::string(saved), kConverted);
  // Removed here: the scratch directory's own clean-up goes by whole paths.
  unlinkat(directory, name.c_str(), 0);
  close(directory);
}

}  // namespace
