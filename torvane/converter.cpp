// The converter's main flow: banner, prompt, the name test, the file steps with their
// progress words, and the FailureHandler that sends the flow back to a prompt, repeats the
// load with a shorter count, or ends with the general message; the same steps over several
// names, where a failure skips its file; and the choice between these and the filter.
#include "torvane/converter.h"

#include <sys/stat.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line/command_line.h"
#include "platform/files/byte_stream.h"
#include "platform/files/dos_drives.h"
#include "platform/files/dos_file.h"
#include "platform/files/image_file.h"
#include "platform/files/installed_docs.h"
#include "platform/files/text_file.h"
#include "platform/files/which_name.h"
#include "platform/line_console/stdio_console.h"
#include "platform/text/host_text.h"
#include "torvane/capture_text.h"
#include "torvane/command_line.h"
#include "torvane/console.h"
#include "torvane/failure_codes.h"
#include "torvane/file_name.h"
#include "torvane/filter.h"
#include "torvane/view/view_captures.h"

namespace torvane {
namespace {

// The places of the main flow that the FailureHandler and the prompts send the flow to.
enum class Step { kBanner, kAsk, kCheck, kRetryLoad, kEnd };

struct Run {
  std::string commandTail;  // never changes during the run
  std::string fileName;
  // The command tail joins several arguments: a message about the file says which it is,
  // since the "Converting file: " line comes only once the length was accepted.
  bool tailOfSeveral = false;
  // Several names on the command line: each is converted in turn, and a failure is a line
  // on standard error that skips its file, never a prompt or the end of the run.
  bool severalNames = false;
  // How the run (or, for several names, the current file) ended, unless a break stopped
  // it (255): a refusal or the end of the input at a prompt (1) until the conversion
  // completes (0) or the failure gives its FailureCode.
  int exitStatus = 1;
};

constexpr int kBreakStatus = 255;

constexpr char kUsage[] =
    "Usage: torvane [FILE...]\n"
    "       torvane -\n"
    "       torvane --view FILE...\n"
    "       torvane --which NAME\n"
    "       torvane -h | --help | --version\n"
    "       (any form may add --dosbox-conf FILE)\n"
    "Turns the caret pairs of a captured screen file (\"^[\" for the escape byte,\n"
    "\"^@\" to \"^Z\" for 00h to 1Ah) back into the control bytes they stand for.\n"
    "Only the text before the first 1Ah is converted; everything from there on is\n"
    "kept, with a SAUCE record's FileSize lowered by the bytes removed.\n"
    "\n"
    "  torvane FILE        rewrites FILE in place (up to 32,766 bytes).\n"
    "  torvane FILE...     converts each file in turn (as *.ans names them); a file\n"
    "                      that is missing, refused or fails is named on standard\n"
    "                      error and skipped. When a name finds no file but the\n"
    "                      names joined by blanks do, that is the one name, as under\n"
    "                      DOS: torvane my art.ans converts \"MY ART.ANS\" where\n"
    "                      there is no file \"my\".\n"
    "  torvane             asks for the name.\n"
    "  torvane -           reads the capture from standard input and writes the\n"
    "                      converted bytes to standard output, of any length:\n"
    "                      torvane - < cap.txt > cap.ans\n"
    "  torvane --view FILE...\n"
    "                      writes each converted capture to standard output as\n"
    "                      the PC's screen shows it: its colours, glyphs and\n"
    "                      cursor moves, as wide as its SAUCE record says (80\n"
    "                      columns without one), one line a row, for a terminal\n"
    "                      or a pager (torvane --view art.ans | less -R). The file\n"
    "                      is never written; - reads standard input. Colours\n"
    "                      follow NO_COLOR, COLORTERM and TERM, glyphs the locale.\n"
    "\"\\\" and \"/\" separate folders, and names are matched without regard to case.\n"
    "A name with a drive letter (C:\\ART\\LOGO.ANS) is looked up on that drive of\n"
    "your DOS machine, through the MOUNT lines of the emulator's configuration;\n"
    "any other name is a Linux path (./C:\\X.ANS is X.ANS in a Linux folder named\n"
    "C:); --view takes the host's paths as they stand.\n"
    "\n"
    "Options come before the names; a long option may be shortened to any beginning\n"
    "that no other shares (--vers). A name that starts with \"-\" is given as\n"
    "./-NAME or after --.\n"
    "      --view        show the captures named (see above)\n"
    "  -h, --help        show this text and exit\n"
    "      --version     show the version and exit\n"
    "      --which NAME  show where NAME is on Linux, and the configuration line\n"
    "                    that says so, and exit\n"
    "      --dosbox-conf FILE\n"
    "                    read the drives from this DOSBox configuration file;\n"
    "                    repeat to layer files as DOSBox's -conf does. Without it\n"
    "                    ./dosbox.conf, else the files of DOSBox Staging,\n"
    "                    DOSBox-X, DOSBox 0.74 and dosemu's ~/.dosemu/drive_c that\n"
    "                    exist (they must not disagree about the drive)\n"
    "  --                ends the options: every argument after it is a name\n"
    "\n"
    "Exit status:\n"
    "  0      every file was converted; the filter's input was converted whole;\n"
    "         --view showed every capture whole; --help, --version\n"
    "  1      the file was refused (too large, or 0 bytes, or its drive not\n"
    "         mounted, read-only or a disk image), --which found no file, the\n"
    "         input ended at a prompt, or standard output did not take --help or\n"
    "         --version; with --view, a capture over 16 MiB, or one cut to fit\n"
    "  2      a usage error: a command line that torvane does not take (an unknown\n"
    "         option, an option with another, or with names but --view, or\n"
    "         --view without one)\n"
    "  255    stopped by Ctrl-Break (Ctrl-C)\n"
    "  other  the error number of \"I just ran into error\": 7 out of memory, 57 a\n"
    "         device error (also a failed flush of the folder), 58 the file was\n"
    "         replaced or changed while it was converted (whatever stands at its\n"
    "         name is left alone), 61 disk full, 67 too many files open, 70\n"
    "         write-protected, 71 drive not ready, 72 disk media error, 75 access\n"
    "         refused (a read-only file, a directory, a file another program keeps\n"
    "         locked), 76 path not found, 51 any other failure; for several names\n"
    "         also 53 file not found and 64 bad file name. With several names the\n"
    "         status is that of the first file that was not converted; the filter\n"
    "         gives the error number of a read or write that failed, and so does\n"
    "         --view, for the first capture it could not show.\n"
    "\n"
    "torvane has no settings.\n";
std::string VersionText() {
  return pc::VersionText("torvane",
                         "TORVANE.EXE version 1.00, the capture converter of Quorvel version 3.00.");
}

Step Banner() {
  LineBreak();
  if (!Text("TORVANE.EXE - version 1.00")) return Step::kEnd;
  LineBreak();
  LineBreak();
  if (!Text("Enter path and filename to convert: ")) return Step::kEnd;
  return Step::kAsk;
}

// The notice after a bad or missing name; the new name is typed on its last line.
Step NameRetryNotice() {
  LineBreak();
  if (!Bell() || !Text("That was not a valid filename or that file doesn't exist.")) {
    return Step::kEnd;
  }
  LineBreak();
  if (!Text("     Press [CTRL-BREAK] at the prompt below to stop.")) return Step::kEnd;
  LineBreak();
  LineBreak();
  if (!Text("Please re-enter the filename: ")) return Step::kEnd;
  return Step::kAsk;
}

void GeneralFailureMessage(int failureCode, Run& run) {
  run.exitStatus = failureCode;
  if (!Text("I just ran into error") || !Number(failureCode) ||
      !Text(",which I am not programmed")) {
    return;
  }
  LineBreak();
  if (!Text("to handle. I suggest that you check that you are using a valid DOS filename,")) {
    return;
  }
  LineBreak();
  if (!Text("and that the filename you entered exists. I am ending the program. ")) return;
  LineBreak();
  LineBreak();
}

// Why a file of this length is not converted, for a line on standard error.
const char* RefusalReason(LengthRefusal refusal) {
  return refusal == LengthRefusal::kTooLarge ? "the file is too large (more than 32,766 bytes)"
                                             : "the file has 0 bytes";
}

// A file named by a command tail of several arguments was not converted: which one, on
// standard error.
void TellNotConverted(const Run& run, const std::string& reason) {
  if (run.tailOfSeveral) ErrorLine(ShownName(run.fileName) + ": not converted, " + reason);
}

// The temporary files of earlier saves that the save met at its names and left alone,
// each with the way to remove it.
void TellKeptTemporaryFiles(const CaptureFile& file) {
  if (file.input.keptTemporaryFiles.empty()) return;
  if (CursorColumn() != 0) LineBreak();
  for (const pc::KeptTemporaryFile& kept : file.input.keptTemporaryFiles) {
    const std::string shown = ShownName(kept.path);
    ErrorLine(shown + ": left alone, " +
              (kept.mayBeInUse
                   ? "an earlier save's temporary file touched in the last 10 minutes, which a "
                     "save may be using; if none is, remove it: rm -- "
                   : "not a plain file of yours with one link, as torvane's temporary files "
                     "are; if it is no one's, remove it: rm -- ") +
              QuotedForShell(shown));
  }
}

// Of several names: the current file is not converted. Its progress line is ended, its
// name and the reason go to standard error, and the run goes on with the next name.
Step SkipFile(Run& run, const std::string& reason, int status) {
  run.exitStatus = status;
  if (CursorColumn() != 0) LineBreak();
  const std::string shown = ShownFileName(run.fileName);
  ErrorLine(shown + ": skipped, " + reason);
  return Step::kEnd;
}

Step SkipFile(Run& run, int failureCode) {
  return SkipFile(run, FailureReason(failureCode), failureCode);
}

// Every failure of a file step comes here with its FailureCode; the step has stopped and
// what it wrote stays. No file is open after a not-found or empty name: those arise only
// from the open and from the save, which closed the input first.
Step FailureHandler(int failureCode, Run& run, int64_t* fileLength) {
  if (run.severalNames && failureCode != kInputPastEnd) return SkipFile(run, failureCode);
  bool notFound = failureCode == kFileNotFound || failureCode == kBadFileName;
  if (notFound && !run.commandTail.empty()) {
    run.fileName.clear();
    return Step::kBanner;
  }
  if (notFound) return NameRetryNotice();
  if (failureCode == kInputPastEnd) {
    --*fileLength;
    return Step::kRetryLoad;
  }
  GeneralFailureMessage(failureCode, run);
  TellNotConverted(run, FailureReason(failureCode));
  return Step::kEnd;
}

// Why a capture inside a disk image is not converted, and how it can be.
std::string InsideAnImage(const std::string& image) {
  return "the file is inside the disk image " + image +
         ", which torvane does not write (a conversion changes the file's length); copy it "
         "out with mcopy, convert it, and copy it back, or convert it through a folder mount";
}

// A name that the user's DOS machine does not lead to a file that can be converted. At the
// prompt a drive that is not there is a name that finds no file, as under DOS; on the
// command line, and for a drive that DOS may not write (found), the reason is said on
// standard error and the file is not converted.
Step DriveRefusal(Run& run, const std::string& reason, int64_t* fileLength, bool found = false) {
  if (run.severalNames) return SkipFile(run, ShownName(reason), 1);
  if (!found && run.commandTail.empty()) return FailureHandler(kFileNotFound, run, fileLength);
  run.exitStatus = 1;
  if (CursorColumn() != 0) LineBreak();
  ErrorLine(ShownName(run.fileName) + ": " + ShownName(reason));
  return Step::kEnd;
}

// From the name test to the end of a conversion, or to the place the FailureHandler
// names.
Step ConvertFile(Run& run) {
  if (EndsInDirectoryMark(run.fileName)) {
    return run.severalNames ? SkipFile(run, kBadFileName) : NameRetryNotice();
  }
  int64_t fileLength = 0;
  if (run.fileName.empty()) return FailureHandler(kBadFileName, run, &fileLength);

  // A conversion changes the file's length, and so its clusters in an image's FAT and its
  // directory entry, which only the image's own file system may write.
  if (pc::ImageTarget image; pc::SplitImageName(run.fileName, &image))
    return DriveRefusal(run, InsideAnImage(image.imagePath), &fileLength, true);

  CaptureFile file;
  // The name as DOS would find it: a drive letter through the user's DOS machine, "\" as
  // "/", case matched where needed.
  const pc::NameResolution resolved = pc::ResolveDosName(run.fileName);
  if (!resolved.ok) return DriveRefusal(run, resolved.problem, &fileLength);
  if (resolved.name.kind == pc::ResolvedName::Kind::kImageFile) {
    return DriveRefusal(run,
                        InsideAnImage(resolved.name.images.front() + " (drive " +
                                      resolved.name.drive + ": of " + resolved.name.conf +
                                      ", line " + std::to_string(resolved.name.line) + ")"),
                        &fileLength, true);
  }
  // A conversion always writes the file back.
  if (!resolved.name.writeRefusal.empty()) {
    return DriveRefusal(run, "cannot be written: " + resolved.name.writeRefusal, &fileLength, true);
  }
  file.name = resolved.name.hostPath;
  if (file.name.empty()) return FailureHandler(kBadFileName, run, &fileLength);
  int hostError = 0;
  if (!pc::OpenForReading(file.name, &file.input, &hostError) ||
      !pc::FileLength(file.input, &fileLength, &hostError)) {
    pc::CloseTextFile(file.input);
    return FailureHandler(FailureCodeFor(hostError, file.name), run, &fileLength);
  }
  if (const LengthRefusal refusal = RefusalOf(fileLength); refusal != LengthRefusal::kNone) {
    if (run.severalNames) return SkipFile(run, RefusalReason(refusal), 1);
    if (!CheckLength(fileLength)) TellNotConverted(run, RefusalReason(refusal));
    return Step::kEnd;
  }

  if (run.severalNames || (!run.commandTail.empty() && run.fileName == run.commandTail)) {
    LineBreak();
    if (!Text("Converting file: ") || !Text(ShownName(run.fileName))) return Step::kEnd;
    LineBreak();
  }
  LineBreak();
  if (!Text("Loading, ")) return Step::kEnd;
  std::string captureText;
  for (;;) {
    int failureCode = LoadText(file, fileLength, &captureText);
    if (failureCode == 0) break;
    Step next = FailureHandler(failureCode, run, &fileLength);
    if (next != Step::kRetryLoad) return next;
  }

  if (!Text("Changing, ")) return Step::kEnd;
  ConvertCarets(captureText);

  if (!Text("Saving, ")) return Step::kEnd;
  if (int failureCode = SaveText(file, captureText); failureCode != 0) {
    const Step next = FailureHandler(failureCode, run, &fileLength);
    TellKeptTemporaryFiles(file);
    return next;
  }
  run.exitStatus = 0;
  if (Text("Done.")) {
    LineBreak();
    LineBreak();
    if (Text("Conversion is complete!")) LineBreak();
  }
  TellKeptTemporaryFiles(file);
  return Step::kEnd;
}

// Whether a name from the command line finds a file on the host: one that is there,
// whether or not it may be read (another's, no regular file, locked by another), or that
// lies behind a folder the user may not search. Not a directory, and not a name too long
// to be one (the joined names of a whole folder). One look at the name, without opening
// the file or waiting for its lock, so that asking costs the same for every name.
bool NameFindsAFile(const std::string& name) {
  const pc::NameResolution resolved = pc::ResolveDosName(name);
  if (!resolved.ok || resolved.name.kind != pc::ResolvedName::Kind::kHostFile) return false;
  const std::string& path = resolved.name.hostPath;
  struct stat status {};
  if (path.empty()) return false;
  if (stat(path.c_str(), &status) != 0) return errno == EACCES;
  return !S_ISDIR(status.st_mode);
}

// The main flow from its start to its end; run.exitStatus says how it ended.
void RunFlow(Run& run) {
  Step step = run.commandTail.empty() ? Step::kBanner : Step::kCheck;
  while (step != Step::kEnd) {
    switch (step) {
      case Step::kBanner:
        step = Banner();
        break;
      case Step::kAsk: {
        std::optional<std::string> line = ReadLine();
        if (!line) {
          step = Step::kEnd;  // standard input is closed: no name will ever come
          break;
        }
        // Typed on the PC's keyboard, the name is code page 437; the host names its files
        // in UTF-8. A command-line name is the host's own bytes and is never turned.
        run.fileName = FirstField(pc::PcTextToHost(*line));
        step = Step::kCheck;
        break;
      }
      case Step::kCheck:
      case Step::kRetryLoad:
        step = ConvertFile(run);
        break;
      case Step::kEnd:
        break;
    }
  }
}

// Several names, each one file: converted in turn, whatever happens to the others. The
// status is that of the first file that was not converted.
int ConvertEach(const std::vector<std::string>& names) {
  Run run;
  run.severalNames = true;
  int firstFailure = 0;
  for (const std::string& name : names) {
    run.fileName = name;
    run.exitStatus = 1;
    try {
      ConvertFile(run);
    } catch (const std::bad_alloc&) {
      SkipFile(run, kOutOfMemory);
    }
    if (StoppedByBreak()) break;
    if (firstFailure == 0) firstFailure = run.exitStatus;
  }
  if (CursorColumn() != 0) LineBreak();
  return StoppedByBreak() ? kBreakStatus : firstFailure;
}

// One name, or none: the dialogue with its prompts, as the converter always had it.
int ConvertOne(const std::vector<std::string>& names) {
  Run run;
  run.commandTail = CommandTailFrom(names);
  run.tailOfSeveral = names.size() >= 2;
  run.fileName = run.commandTail;
  try {
    RunFlow(run);
  } catch (const std::bad_alloc&) {
    // The host's heap is spent: the end with the general message, where the flow stood.
    GeneralFailureMessage(kOutOfMemory, run);
  }
  // The shell's prompt should not start after ours (end of input at a prompt, or a break
  // in the middle of the progress line).
  if (CursorColumn() != 0) LineBreak();
  return StoppedByBreak() ? kBreakStatus : run.exitStatus;
}

// --which NAME: where the name is, or why it is nowhere.
int PrintWhere(const std::string& name, const std::vector<std::string>& dosboxConfs) {
  pc::GiveDosboxConfs(dosboxConfs);
  const pc::WhereAnswer answer = pc::WhereIs(name);
  if (!answer.found) {
    pc::StderrWrite("torvane: " + ShownFileName(name) + ": " + ShownName(answer.problem) +
                    "\n");
    return 1;
  }
  std::string lines = answer.where + "\n";
  for (const std::string& note : answer.notes) lines += ShownName(note) + "\n";
  return WriteToStandardOutput(lines);
}

}  // namespace

int TorvaneMain(int argc, char** argv) {
  CommandLine line = ReadCommandLine(argc, argv);
  switch (line.form) {
    // A text of the program's own that standard output did not take (a full disk) is a
    // failure of the program, not a failure of a file: it ends with 1.
    case CommandLine::kHelp:
      return WriteToStandardOutput(kUsage + pc::DocumentationPointer("torvane")) == 0
                 ? 0
                 : pc::kUnwrittenTextStatus;
    case CommandLine::kVersion:
      return WriteToStandardOutput(VersionText()) == 0 ? 0 : pc::kUnwrittenTextStatus;
    case CommandLine::kUsageError:
      pc::StderrWrite(pc::UsageErrorText("torvane", line.problem));
      return pc::kUsageErrorStatus;
    case CommandLine::kFilter:
      return RunFilter();
    case CommandLine::kView:
      return ViewCaptures(line.names);
    case CommandLine::kWhich:
      return PrintWhere(line.names.front(), line.dosboxConfs);
    case CommandLine::kNames:
      break;
  }
  pc::GiveDosboxConfs(line.dosboxConfs);
  pc::InstallBreakSignal();
  const NamesReading reading = ReadNames(line.names, NameFindsAFile);
  if (reading.oneName) return ConvertOne(line.names);
  if (reading.tailFindsAFileToo) {
    const std::string tail = ShownName(CommandTailFrom(line.names));
    ErrorLine("\"" + tail + "\" is a file too; the names were taken as one file each (to " +
              "convert \"" + tail + "\", give its name as one argument: torvane " +
              QuotedForShell(tail) + ")");
  }
  return ConvertEach(line.names);
}

}  // namespace torvane
