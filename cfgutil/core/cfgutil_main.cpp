// Start-up, the checks of the editor file, the hand-over to the menu phase and the end
// sequence. Start-up failures leave their message on the screen and end with exit code 1.
#include "cfgutil/core/cfgutil_main.h"

#include <string>
#include <string_view>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/startup_check.h"
#include "cfgutil/area/startup_messages.h"
#include "cfgutil/area/target_name.h"
#include "cfgutil/core/main_menu.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/files/dos_file.h"
#include "platform/pc/console.h"
#include "platform/pc/program.h"
#include "platform/text/host_text.h"

namespace cfg {

namespace {

// Exit codes of the utility's own ends; a fatal host error ends with 100 and its kind
// (fatal_status.h) and a break with 255.
constexpr int kNormalEnd = 0;
constexpr int kFailedEnd = 1;

// The longest name the prompt takes typed; one given on the command line may be longer.
constexpr std::size_t kMaxTargetName = 255;

void ResetEverything() {
  ResetScreenLibrary();
  ResetConfigArea();
  ResetTargetFile();
  ResetMainMenu();
  pc::SetBreakHandler(nullptr);
}

// Writes a start-up failure below one empty line, behind the progress line ("Locating...",
// "Loading...") once that is ended; the message stays on the screen. A read error of the
// area is fatal.
int StartupFailure(const StartupCheck& check) {
  if (check.outcome == StartupOutcome::kHostError) FatalHostError(check.hostError);
  if (check.AfterProgress()) pc::WriteLn();
  pc::WriteLn();
  // A disk image's reason names the image, a host path, in words of its own.
  if (check.outcome == StartupOutcome::kImageRefused)
    WriteWrapped(pc::HostTextToPc(check.message));
  else
    pc::WriteLn(check.message);
  // The DOS machine's reason (a drive not mounted, a read-only drive) on the line below.
  if (!check.detail.empty()) {
    pc::WriteGlyphs(pc::HostTextToPc(check.detail));
    pc::WriteLn();
  }
  return kFailedEnd;
}

// The editor file's name: the one given, shown on the prompt line as the screen shows its
// letters, never typed as keys (a CR in it is no Enter); or the line typed there.
std::string TargetNameLine(const std::optional<std::string>& targetName) {
  if (!targetName) return pc::ReadName(kMaxTargetName);
  pc::WriteGlyphs(pc::HostTextToPc(*targetName));
  pc::WriteLn();
  return *targetName;
}

}  // namespace

int CfgutilMain(const std::optional<std::string>& targetName) {
  return CfgutilMainWith(targetName, kMainMenu);
}

int CfgutilMainWith(const std::optional<std::string>& targetName, const MainMenu& menu) {
  ResetEverything();
  pc::AddExitProc(CloseTargetFile);

  // Running text goes through the video BIOS; the screen library writes screen memory.
  pc::DirectVideo = false;
  const std::string version = ExpectedVersionText();
  SelectVideoBuffer();

  pc::TextAttr = kPlainAttr;
  pc::ClrScr();
  pc::WriteLn("Quorvel Configuration Utility.");
  pc::WriteLn("Copyright (C) the makers of Quorvel. All rights reserved.");
  WriteTilde("For use with Quorvel version ~" + version + "~ only.");
  pc::WriteLn();
  pc::WriteLn();

  WriteTilde("Modify file [~" + std::string(kDefaultTargetName) + "~]: ");
  const StartupCheck check =
      CheckEditorFile(TargetNameLine(targetName), FileAccess::kReadWrite, Progress::kShown);
  if (!check.Ready()) return StartupFailure(check);

  const MenuEnd end = RunMenuPhase(menu);

  CloseTargetFile();
  // A save the disk did not take keeps its message on the screen; clearing it would make
  // the failure look like a normal end.
  if (end != MenuEnd::SaveFailed) pc::ClrScr();
  ShowCursor();
  return end == MenuEnd::SaveFailed ? kFailedEnd : kNormalEnd;
}

}  // namespace cfg
