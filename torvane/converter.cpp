// The converter's main flow: banner, prompt, the name test, the file steps with their
// progress words, and the FailureHandler that sends the flow back to a prompt, repeats the
// load with a shorter count, or ends with the general message.
#include "torvane/converter.h"

#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/installed_docs.h"
#include "platform/terminal/stdio_console.h"
#include "platform/text_file.h"
#include "torvane/capture_text.h"
#include "torvane/console.h"
#include "torvane/failure_codes.h"
#include "torvane/file_name.h"

namespace torvane {
namespace {

// The places of the main flow that the FailureHandler and the prompts send the flow to.
enum class Step { kBanner, kAsk, kCheck, kRetryLoad, kEnd };

struct Run {
  std::string commandTail;  // never changes during the run
  std::string fileName;
  // How the run ended, unless a break stopped it (255): a refusal or the end of the input
  // at a prompt (1) until the conversion completes (0) or the general message gives its
  // FailureCode.
  int exitStatus = 1;
};

constexpr int kBreakStatus = 255;

constexpr char kUsage[] =
    "Usage: torvane [FILE]\n"
    "Turns the caret pairs of a captured screen file (\"^[\" for the escape byte,\n"
    "\"^@\" to \"^Z\" for 00h to 1Ah) back into the control bytes they stand for, and\n"
    "rewrites the file in place, keeping everything from its first 1Ah on. Without\n"
    "FILE it asks for the name. The whole command line is one name, blanks\n"
    "included; \"\\\" and \"/\" separate folders, a drive prefix such as C: is ignored,\n"
    "and names are matched without regard to case. A file named --help is given as\n"
    "./--help.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0      the file was converted\n"
    "  1      the file was refused (too large, or 0 bytes), or the input ended at a\n"
    "         prompt\n"
    "  255    stopped by Ctrl-Break (Ctrl-C)\n"
    "  other  the error number of \"I just ran into error\": 7 out of memory, 58 the\n"
    "         file was replaced or changed while it was converted (whatever stands\n"
    "         at its name is left alone), 61 disk full, 70 write-protected, 75\n"
    "         access refused (a read-only file or a directory), 76 path not found,\n"
    "         51 any other failure\n"
    "\n"
    "torvane has no settings.\n";
constexpr char kVersion[] = "torvane (TORVANE.EXE) version 1.00\n"
                            QV_PACKAGE_NAME " " QV_PACKAGE_VERSION "\n";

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

// Every failure of a file step comes here with its FailureCode; the step has stopped and
// what it wrote stays. No file is open after a not-found or empty name: those arise only
// from the open and from the save, which closed the input first.
Step FailureHandler(int failureCode, Run& run, int64_t* fileLength) {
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
  return Step::kEnd;
}

// From the name test to the end of a conversion, or to the place the FailureHandler
// names.
Step ConvertFile(Run& run) {
  if (EndsInDirectoryMark(run.fileName)) return NameRetryNotice();
  int64_t fileLength = 0;
  if (run.fileName.empty()) return FailureHandler(kBadFileName, run, &fileLength);

  CaptureFile file;
  // The name as DOS would find it: drive dropped, "\" as "/", case matched where needed.
  file.name = pc::HostPathFor(run.fileName);
  if (file.name.empty()) return FailureHandler(kBadFileName, run, &fileLength);
  int hostError = 0;
  if (!pc::OpenForReading(file.name, &file.input, &hostError) ||
      !pc::FileLength(file.input, &fileLength, &hostError)) {
    pc::CloseTextFile(file.input);
    return FailureHandler(FailureCodeFor(hostError, file.name), run, &fileLength);
  }
  if (!CheckLength(fileLength)) return Step::kEnd;

  if (!run.commandTail.empty() && run.fileName == run.commandTail) {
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
    return FailureHandler(failureCode, run, &fileLength);
  }
  if (!Text("Done.")) return Step::kEnd;
  LineBreak();
  LineBreak();
  if (!Text("Conversion is complete!")) return Step::kEnd;
  LineBreak();
  run.exitStatus = 0;
  return Step::kEnd;
}

// The options a Linux tool answers, when given as the only argument; false for any
// other command line, which is the file's name.
bool AnswerOption(int argc, char** argv) {
  if (argc != 2) return false;
  std::string_view option = argv[1];
  if (option != "--help" && option != "--version") return false;
  pc::StdoutWrite(option == "--help" ? kUsage : kVersion);
  if (option == "--help") pc::StdoutWrite(pc::DocumentationPointer("torvane"));
  return true;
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

}  // namespace

int TorvaneMain(int argc, char** argv) {
  if (AnswerOption(argc, argv)) return 0;
  pc::InstallBreakSignal();
  Run run;
  run.commandTail = CommandTailFrom(argc, argv);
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

}  // namespace torvane
