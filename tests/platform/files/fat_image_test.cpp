// Files inside FAT disk images made by dosfstools, mtools and sfdisk: found by their 8.3
// names, read, and written in place in their own clusters only; damaged images refused;
// an image held by another process or a loop device refused for writing.
#include "platform/files/fat_image.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/dos_file.h"
#include "platform/files/image_file.h"
#include "platform/files/image_holders.h"
#include "support/fat_images.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;
using fat_images::ImageKind;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

Bytes Pattern(std::size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed + i / 251);
  return bytes;
}

class FatImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = fat_images::MissingTools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    image_ = dir_.path() / "disk.img";
  }

  // An image of the kind with the file at inside (folders made first), holding bytes.
  void Make(const ImageKind& kind, const std::string& folder, const std::string& inside,
            const Bytes& bytes) {
    ASSERT_TRUE(fat_images::MakeImage(kind, image_)) << kind.name;
    if (!folder.empty()) {
      ASSERT_TRUE(fat_images::MakeFolder(kind, image_, folder));
    }
    WriteBytes(dir_.path() / "file", bytes);
    ASSERT_TRUE(fat_images::CopyIn(kind, image_, dir_.path() / "file", inside));
  }

  pc::ImageOpen Open(const std::string& dosPath, bool forWriting, pc::DosFile* file,
                     pc::ImageLayout layout = pc::ImageLayout::kAny) {
    pc::ImageTarget target;
    target.imagePath = image_.string();
    target.dosPath = dosPath;
    target.volume.layout = layout;
    return pc::OpenInImage(target, forWriting, file);
  }

  TempDir dir_;
  std::filesystem::path image_;
};

// Every kind: the file found case-blind, read whole, and a write across cluster ends
// changes exactly its bytes in the image, which fsck.fat finds clean and mtools reads back.
TEST_F(FatImageTest, EachKindReadsAndWritesInPlace) {
  const Bytes original = Pattern(9000, 3);
  for (const ImageKind* kind : {&fat_images::kFloppy, &fat_images::kSuperfloppy,
                                &fat_images::kHardDisk, &fat_images::kFat32}) {
    SCOPED_TRACE(kind->name);
    Make(*kind, "QV", "QV/QUORVEL.EXE", original);
    pc::DosFile file;
    const pc::ImageOpen opened = Open("\\qv\\Quorvel.exe", true, &file);
    ASSERT_EQ(opened.outcome, pc::ImageOpenOutcome::kOpened) << opened.problem;
    int64_t size = 0;
    int hostError = 0;
    ASSERT_TRUE(pc::FileSize(file, &size, &hostError));
    EXPECT_EQ(size, 9000);
    Bytes read(10000);
    std::size_t got = 0;
    ASSERT_TRUE(pc::ReadBlock(file, read.data(), read.size(), &got, &hostError));
    read.resize(got);
    EXPECT_EQ(read, original);

    const std::filesystem::path before = dir_.path() / "before.img";
    std::filesystem::copy_file(image_, before, std::filesystem::copy_options::overwrite_existing);
    Bytes expected = original;
    Bytes change(3000);
    for (std::size_t i = 0; i < change.size(); ++i) change[i] = original[1000 + i] ^ 0x5A;
    std::copy(change.begin(), change.end(), expected.begin() + 1000);
    std::size_t put = 0;
    ASSERT_TRUE(pc::Seek(file, 1000, &hostError));
    ASSERT_TRUE(pc::WriteBlock(file, change.data(), change.size(), &put, &hostError));
    EXPECT_EQ(put, change.size());
    // Past the file's length nothing goes out: the write comes back short.
    ASSERT_TRUE(pc::Seek(file, 8990, &hostError));
    ASSERT_TRUE(pc::WriteBlock(file, change.data(), 100, &put, &hostError));
    EXPECT_EQ(put, 10u);
    std::copy(change.begin(), change.begin() + 10, expected.begin() + 8990);
    EXPECT_TRUE(pc::StillAtItsName(file));
    pc::Close(file);

    EXPECT_EQ(fat_images::CountDifferingBytes(before, image_), 3010);
    EXPECT_TRUE(fat_images::FsckClean(*kind, image_));
    EXPECT_EQ(fat_images::CopyOut(*kind, image_, "QV/QUORVEL.EXE"), expected);
  }
}

// Long names written by other systems are stepped over: the 8.3 names are what is found.
TEST_F(FatImageTest, LongNamesAreSteppedOverForTheirShortNames) {
  const Bytes original = Pattern(700, 9);
  Make(fat_images::kFat32, "Long Folder Name", "Long Folder Name/Quorvel Editor.exe", original);
  WriteBytes(dir_.path() / "other", Pattern(100, 1));
  ASSERT_TRUE(fat_images::CopyIn(fat_images::kFat32, image_, dir_.path() / "other",
                                 "Long Folder Name/a file with a very long name indeed.txt"));
  pc::DosFile file;
  const pc::ImageOpen opened = Open("LONGFO~1\\quorve~1.exe", false, &file);
  ASSERT_EQ(opened.outcome, pc::ImageOpenOutcome::kOpened) << opened.problem;
  EXPECT_EQ(file.image->file.dosPath, "LONGFO~1\\QUORVE~1.EXE");
  Bytes read(700);
  std::size_t got = 0;
  int hostError = 0;
  ASSERT_TRUE(pc::ReadBlock(file, read.data(), read.size(), &got, &hostError));
  EXPECT_EQ(read, original);
  pc::Close(file);

  for (const char* name : {"Long Folder Name\\QUORVE~1.EXE", "LONGFO~1\\Quorvel Editor.exe",
                           "LONGFO~1\\QUORVEL.EXE", "QUORVE~1.EXE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Open(name, false, &file).outcome, pc::ImageOpenOutcome::kNotFound);
  }
  const pc::ImageOpen folder = Open("LONGFO~1", false, &file);
  EXPECT_EQ(folder.outcome, pc::ImageOpenOutcome::kNotFound);
  EXPECT_NE(folder.problem.find("LONGFO~1 is a folder"), std::string::npos) << folder.problem;
}

// "." and ".." in a path inside the image are worked out as DOS works them out, never
// above the root, for the first look and for the check before a save alike.
TEST_F(FatImageTest, DotsInThePathAreWorkedOut) {
  Make(fat_images::kFloppy, "QV", "QV/QUORVEL.EXE", Pattern(600, 2));
  for (const char* name :
       {"QV\\..\\QV\\.\\QUORVEL.EXE", "..\\QV\\QUORVEL.EXE", ".\\qv\\quorvel.exe"}) {
    SCOPED_TRACE(name);
    pc::DosFile file;
    const pc::ImageOpen opened = Open(name, true, &file);
    ASSERT_EQ(opened.outcome, pc::ImageOpenOutcome::kOpened) << opened.problem;
    EXPECT_EQ(pc::NameToOpenAgain(file), image_.string() + "::QV\\QUORVEL.EXE");
    EXPECT_TRUE(pc::StillAtItsName(file));
    pc::Close(file);
  }
  pc::DosFile file;
  EXPECT_EQ(Open("QV\\..\\QUORVEL.EXE", false, &file).outcome, pc::ImageOpenOutcome::kNotFound);
}

// A FAT32 volume whose boot sector turns mirroring off (bit 7 of the flags at 28h) uses
// only the FAT that the low four bits name; the others may be stale. The chain is read
// from that FAT, never from a stale first one, and a FAT that is not there is refused.
TEST_F(FatImageTest, Fat32WithoutMirroringReadsTheActiveFat) {
  const Bytes original = Pattern(3000, 4);
  Make(fat_images::kFat32, "", "QUORVEL.EXE", original);
  Bytes image = ReadBytes(image_);
  const std::size_t sector = image[0x0B] | image[0x0C] << 8;
  const std::size_t reserved = image[0x0E] | image[0x0F] << 8;
  const std::size_t fatBytes =
      sector * (image[0x24] | image[0x25] << 8 | image[0x26] << 16 | image[0x27] << 24);
  ASSERT_EQ(image[0x10], 2);
  // The first FAT left stale: every cluster but the reserved entries and the root's free.
  const std::size_t fat0 = reserved * sector;
  std::fill(image.begin() + static_cast<std::ptrdiff_t>(fat0 + 12),
            image.begin() + static_cast<std::ptrdiff_t>(fat0 + fatBytes), 0);
  image[0x28] = 0x81;
  WriteBytes(image_, image);
  pc::DosFile file;
  const pc::ImageOpen opened = Open("QUORVEL.EXE", false, &file);
  ASSERT_EQ(opened.outcome, pc::ImageOpenOutcome::kOpened) << opened.problem;
  Bytes read(3000);
  std::size_t got = 0;
  int hostError = 0;
  ASSERT_TRUE(pc::ReadBlock(file, read.data(), read.size(), &got, &hostError));
  EXPECT_EQ(read, original);
  pc::Close(file);

  image[0x28] = 0x82;
  WriteBytes(image_, image);
  const pc::ImageOpen missing = Open("QUORVEL.EXE", false, &file);
  EXPECT_EQ(missing.outcome, pc::ImageOpenOutcome::kRefused);
  EXPECT_NE(missing.problem.find("damaged boot sector"), std::string::npos) << missing.problem;
}

// The standard 1.44 MB floppy that mkfs.fat makes: one reserved sector, two FATs of nine
// sectors, 224 root entries (14 sectors), the data from sector 33, one sector a cluster.
constexpr std::size_t kFloppyFat = 0x200;
constexpr std::size_t kFloppyRoot = 0x2600;

void SetFat12(Bytes& image, uint32_t cluster, uint32_t value) {
  uint8_t* at = image.data() + kFloppyFat + cluster + cluster / 2;
  uint32_t pair = at[0] | at[1] << 8;
  pair = cluster % 2 == 0 ? (pair & 0xF000) | value : (pair & 0x000F) | value << 4;
  at[0] = static_cast<uint8_t>(pair);
  at[1] = static_cast<uint8_t>(pair >> 8);
}

// Damage of every kind is refused with its words, and nothing is read beyond the image.
TEST_F(FatImageTest, DamagedImagesAreRefused) {
  Make(fat_images::kFloppy, "", "QUORVEL.EXE", Pattern(2000, 5));  // four clusters
  const Bytes good = ReadBytes(image_);
  ASSERT_EQ(std::memcmp(good.data() + kFloppyRoot, "QUORVEL EXE", 11), 0);
  const uint32_t first = good[kFloppyRoot + 26] | good[kFloppyRoot + 27] << 8;
  struct Case {
    const char* name;
    void (*damage)(Bytes&, uint32_t first);
    const char* words;
  };
  const Case cases[] = {
      {"a chain that loops", [](Bytes& b, uint32_t f) { SetFat12(b, f + 2, f); }, "loops"},
      {"a chain out of the file system", [](Bytes& b, uint32_t f) { SetFat12(b, f + 1, 0xFF0); },
       "outside the file system"},
      {"a free cluster in the chain", [](Bytes& b, uint32_t f) { SetFat12(b, f + 1, 0); },
       "free cluster"},
      {"a size past the chain", [](Bytes& b, uint32_t) { b[kFloppyRoot + 29] = 0x10; },
       "past the end of its chain"},
      {"a chain longer than the size", [](Bytes& b, uint32_t) { b[kFloppyRoot + 29] = 0x02; },
       "goes on past"},
      {"a first cluster outside", [](Bytes& b, uint32_t) { b[kFloppyRoot + 27] = 0x7F; },
       "outside the file system"},
      {"bytes a sector that no disk has", [](Bytes& b, uint32_t) { b[0x0B] = 3; },
       "damaged boot sector"},
      {"a file system larger than the image", [](Bytes& b, uint32_t) { b[0x14] = 0x0F; },
       "larger than"},
      {"no FAT sectors", [](Bytes& b, uint32_t) { b[0x16] = 0; }, "damaged boot sector"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes damaged = good;
    c.damage(damaged, first);
    WriteBytes(image_, damaged);
    pc::DosFile file;
    const pc::ImageOpen opened = Open("QUORVEL.EXE", true, &file);
    EXPECT_EQ(opened.outcome, pc::ImageOpenOutcome::kRefused);
    EXPECT_NE(opened.problem.find(c.words), std::string::npos) << opened.problem;
    EXPECT_EQ(file.descriptor, -1);
    EXPECT_EQ(ReadBytes(image_), damaged);
  }
  // Cut short, the image's file system is no longer whole.
  WriteBytes(image_, Bytes(good.begin(), good.begin() + 4096));
  pc::DosFile file;
  EXPECT_EQ(Open("QUORVEL.EXE", false, &file).outcome, pc::ImageOpenOutcome::kRefused);
}

// A partitioned image is read through its partition table; sector 0 of it is no boot sector,
// and a floppy's boot sector is no partition table.
TEST_F(FatImageTest, PartitionsAndFloppiesAreTakenAsAsked) {
  Make(fat_images::kHardDisk, "", "QUORVEL.EXE", Pattern(600, 1));
  pc::DosFile file;
  EXPECT_EQ(Open("QUORVEL.EXE", false, &file, pc::ImageLayout::kHardDisk).outcome,
            pc::ImageOpenOutcome::kOpened);
  pc::Close(file);
  EXPECT_EQ(Open("QUORVEL.EXE", false, &file, pc::ImageLayout::kFloppy).outcome,
            pc::ImageOpenOutcome::kRefused);
  pc::ImageTarget second;
  second.imagePath = image_.string();
  second.dosPath = "QUORVEL.EXE";
  second.volume.partition = 2;
  const pc::ImageOpen empty = pc::OpenInImage(second, false, &file);
  EXPECT_EQ(empty.outcome, pc::ImageOpenOutcome::kRefused);
  EXPECT_NE(empty.problem.find("partition 2"), std::string::npos) << empty.problem;

  // The partition's start given as mtools takes it, with sector 0 not read at all.
  pc::ImageTarget at;
  ASSERT_TRUE(pc::SplitImageName(image_.string() + "@@1M::QUORVEL.EXE", &at));
  const pc::ImageOpen offset = pc::OpenInImage(at, false, &file);
  EXPECT_EQ(offset.outcome, pc::ImageOpenOutcome::kOpened) << offset.problem;
  pc::Close(file);
  ASSERT_TRUE(pc::SplitImageName(image_.string() + "@@1K::QUORVEL.EXE", &at));
  EXPECT_EQ(pc::OpenInImage(at, false, &file).outcome, pc::ImageOpenOutcome::kRefused);

  Make(fat_images::kFloppy, "", "QUORVEL.EXE", Pattern(600, 1));
  const pc::ImageOpen floppy = Open("QUORVEL.EXE", false, &file, pc::ImageLayout::kHardDisk);
  EXPECT_EQ(floppy.outcome, pc::ImageOpenOutcome::kRefused);
  EXPECT_NE(floppy.problem.find("no FAT partition"), std::string::npos) << floppy.problem;
}

// imgmount's options, as the emulator reads them.
TEST(ImgmountOptionsTest, OptionsAreReadOrNamed) {
  struct Case {
    std::vector<std::string> options;
    bool read;
    pc::ImageLayout layout;
    uint32_t sectorSize;
    bool readOnly;
    bool unreadable;
    bool iso = false;
  };
  const Case cases[] = {
      {{}, true, pc::ImageLayout::kAny, 512, false, false},
      {{"-t", "floppy"}, true, pc::ImageLayout::kFloppy, 512, false, false},
      {{"-T", "HDD", "-fs", "fat", "-size", "512,63,16,142"},
       true,
       pc::ImageLayout::kAny,
       512,
       false,
       false},
      {{"-size", "1024,63,16,142"}, true, pc::ImageLayout::kAny, 1024, false, false},
      {{"-t", "iso"}, true, pc::ImageLayout::kAny, 512, true, false, true},
      {{"-t", "cdrom", "-fs", "iso"}, true, pc::ImageLayout::kAny, 512, true, false, true},
      {{"-t", "hdd", "-fs", "none"}, true, pc::ImageLayout::kAny, 512, false, true},
      {{"-t", "hdd", "-ro"}, true, pc::ImageLayout::kAny, 512, true, false},
      {{"-u", "-q", "-ide", "2m", "-t", "floppy"},
       true,
       pc::ImageLayout::kFloppy,
       512,
       false,
       false},
      {{"-t", "tape"}, false, pc::ImageLayout::kAny, 512, false, false},
      {{"-size", "3,63,16,142"}, false, pc::ImageLayout::kAny, 512, false, false},
      {{"-fs", "ntfs"}, false, pc::ImageLayout::kAny, 512, false, false},
      {{"-x"}, false, pc::ImageLayout::kAny, 512, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "(none)" : c.options[0] + " " + c.options.back());
    pc::ImageTarget target;
    std::string problem;
    ASSERT_EQ(pc::ReadImgmountOptions(c.options, &target, &problem), c.read);
    if (!c.read) {
      EXPECT_FALSE(problem.empty());
      continue;
    }
    EXPECT_EQ(target.volume.layout, c.layout);
    EXPECT_EQ(target.volume.sectorSize, c.sectorSize);
    EXPECT_EQ(!target.readOnly.empty(), c.readOnly);
    EXPECT_EQ(!target.unreadable.empty(), c.unreadable);
    EXPECT_EQ(target.iso, c.iso);
  }
}

TEST(ImageNameTest, OnlyAnExistingImageSplits) {
  TempDir dir;
  WriteBytes(dir.path() / "hdd.img", Bytes(512));
  pc::ImageTarget target;
  ASSERT_TRUE(pc::SplitImageName((dir.path() / "hdd.img").string() + "::QV\\QUORVEL.EXE", &target));
  EXPECT_EQ(target.imagePath, (dir.path() / "hdd.img").string());
  EXPECT_EQ(target.dosPath, "QV\\QUORVEL.EXE");
  EXPECT_FALSE(pc::SplitImageName((dir.path() / "none.img").string() + "::QUORVEL.EXE", &target));
  EXPECT_FALSE(pc::SplitImageName(dir.path().string() + "::QUORVEL.EXE", &target));
  EXPECT_FALSE(pc::SplitImageName("::QUORVEL.EXE", &target));
  // mtools' offset after @@, when the name before it is the image.
  struct Case {
    const char* offset;
    bool split;
    uint64_t bytes;
  };
  const Case cases[] = {{"1M", true, 1u << 20}, {"2048s", true, 2048 * 512},
                        {"512", true, 512},     {"3k", true, 3072},
                        {"", false, 0},         {"1X", false, 0},
                        {"M", false, 0},        {"1MB", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const std::string name = (dir.path() / "hdd.img").string() + "@@" + c.offset + "::QV\\Q.EXE";
    ASSERT_EQ(pc::SplitImageName(name, &target), c.split);
    if (!c.split) continue;
    EXPECT_EQ(target.imagePath, (dir.path() / "hdd.img").string());
    EXPECT_EQ(target.volume.layout, pc::ImageLayout::kAtOffset);
    EXPECT_EQ(target.volume.offset, c.bytes);
  }
}

// Another process with the image open (as an emulator keeps it), or a loop device that it
// backs, keeps it from being written: named, with its process number.
TEST_F(FatImageTest, HeldImagesAreRefusedForWriting) {
  Make(fat_images::kFloppy, "", "QUORVEL.EXE", Pattern(600, 1));
  pc::DosFile file;
  ASSERT_EQ(Open("QUORVEL.EXE", true, &file).outcome, pc::ImageOpenOutcome::kOpened);
  EXPECT_EQ(pc::WriteRefusalFor(file).bar, pc::WriteBar::kNone);

  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const int fd = open(image_.c_str(), O_RDONLY);
    if (fd >= 0) dup2(fd, STDIN_FILENO);
    close(ready[0]);
    dup2(ready[1], STDOUT_FILENO);
    execlp("sh", "sh", "-c", "echo ready; exec sleep 30", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char line[8] = {};
  ASSERT_GT(read(ready[0], line, sizeof line), 0);
  close(ready[0]);
  // sh has become sleep by the time sleep holds the descriptor; wait for its name.
  std::string refusal;
  for (int i = 0; i < 200; ++i) {
    refusal = pc::WriteRefusalFor(file).why;
    if (refusal.find("sleep") != std::string::npos) break;
    usleep(10000);
  }
  EXPECT_NE(refusal.find("sleep (process " + std::to_string(holder) + ")"), std::string::npos)
      << refusal;
  EXPECT_EQ(pc::WriteRefusalFor(file).bar, pc::WriteBar::kHeld);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(pc::WriteRefusalFor(file).bar, pc::WriteBar::kNone);

  // A loop device needs the superuser to make; elsewhere this part is skipped.
  FILE* losetup =
      popen(("losetup -f --show " + fat_images::Quote(image_) + " 2>/dev/null").c_str(), "r");
  char device[64] = {};
  const bool looped = losetup != nullptr && fgets(device, sizeof device, losetup) != nullptr;
  if (losetup != nullptr) pclose(losetup);
  if (!looped) {
    pc::Close(file);
    GTEST_SKIP() << "no loop device could be set up (losetup needs the superuser)";
  }
  std::string name(device);
  name.erase(name.find_last_not_of("\n") + 1);
  refusal = pc::WriteRefusalFor(file).why;
  fat_images::Shell("losetup -d " + name);
  EXPECT_NE(refusal.find("backs the loop device " + name), std::string::npos) << refusal;
  pc::Close(file);
}

// An imgmount line may name a FIFO: it is refused at once, where opening it as a file would
// wait for a writer that never comes (the child's alarm ends such a wait).
TEST(ImageOpenTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  const std::filesystem::path fifo = dir.path() / "disk.img";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (bool forWriting : {false, true}) {
    SCOPED_TRACE(forWriting ? "for writing" : "for reading");
    const pid_t child = fork();
    if (child == 0) {
      alarm(2);
      pc::ImageTarget target;
      target.imagePath = fifo.string();
      target.dosPath = "QUORVEL.EXE";
      pc::DosFile file;
      const pc::ImageOpen opened = pc::OpenInImage(target, forWriting, &file);
      _exit(opened.outcome == pc::ImageOpenOutcome::kNotFound ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// A CD's image is read, case-blind and without the version, and never written.
TEST(IsoImageTest, ACdImageIsReadAndReadOnly) {
  TempDir dir;
  const Bytes original = Pattern(5000, 2);
  const std::filesystem::path image = dir.path() / "cd.iso";
  WriteBytes(image, fat_images::MakeIso(original));
  for (bool fromMount : {false, true}) {
    SCOPED_TRACE(fromMount ? "imgmount -t iso" : "IMAGE::DOSPATH");
    pc::ImageTarget target;
    target.imagePath = image.string();
    target.dosPath = "qv\\Quorvel.exe";
    std::string problem;
    if (fromMount) {
      ASSERT_TRUE(pc::ReadImgmountOptions({"-t", "iso"}, &target, &problem));
    }
    pc::DosFile file;
    const pc::ImageOpen opened = pc::OpenInImage(target, true, &file);
    ASSERT_EQ(opened.outcome, pc::ImageOpenOutcome::kOpened) << opened.problem;
    Bytes read(6000);
    std::size_t got = 0;
    int hostError = 0;
    ASSERT_TRUE(pc::ReadBlock(file, read.data(), read.size(), &got, &hostError));
    read.resize(got);
    EXPECT_EQ(read, original);
    EXPECT_TRUE(pc::StillAtItsName(file));
    EXPECT_EQ(pc::WriteRefusalFor(file).bar, pc::WriteBar::kReadOnly);
    std::size_t put = 0;
    ASSERT_TRUE(pc::Seek(file, 0, &hostError));
    EXPECT_FALSE(pc::WriteBlock(file, read.data(), 10, &put, &hostError));
    EXPECT_EQ(pc::NameToOpenAgain(file), image.string() + "::QV\\QUORVEL.EXE");
    pc::Close(file);
    target.dosPath = "QV\\OTHER.EXE";
    EXPECT_EQ(pc::OpenInImage(target, false, &file).outcome, pc::ImageOpenOutcome::kNotFound);
  }
  EXPECT_EQ(ReadBytes(image), fat_images::MakeIso(original));
  // A record whose extent lies past the image's end is refused, not followed.
  Bytes damaged = fat_images::MakeIso(original);
  damaged[19 * 2048 + 34 + 34 + 2] = 0xFF;
  WriteBytes(image, damaged);
  pc::ImageTarget target;
  target.imagePath = image.string();
  target.dosPath = "QV\\QUORVEL.EXE";
  pc::DosFile file;
  const pc::ImageOpen refused = pc::OpenInImage(target, false, &file);
  EXPECT_EQ(refused.outcome, pc::ImageOpenOutcome::kRefused);
  EXPECT_NE(refused.problem.find("outside the image"), std::string::npos) << refused.problem;
}

}  // namespace
