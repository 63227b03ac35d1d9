// The editor commands installation screen: a list area of 19 lines over the 65 commands,
// scrolled by one line at its edges and paged by 18 rows, the re-key of one command with
// the marking of rows that share a key, Restore, and Leave.
#include "cfgutil/keys/commands_screen.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "cfgutil/area/area_file.h"
#include "cfgutil/area/area_text.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/keys/capture_key.h"
#include "cfgutil/keys/command_rows.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"
#include "platform/pc/key_codes.h"

namespace cfg {
namespace {

// The screen's window covers the whole screen with its frame; inside it the title on row 2,
// lines of C4h on rows 3 and 23, the list area on rows 4..22 and the help line on row 24.
constexpr int16_t kWindowLeft = 2, kWindowTop = 2, kWindowRight = 79, kWindowBottom = 24;
constexpr int kListLeft = 2, kListTop = 4, kListRight = 79, kListBottom = 22;
constexpr int kListLines = kListBottom - kListTop + 1;       // 19
constexpr int kLastTopRow = kCommandCount - kListLines + 1;  // 47
constexpr int kPageRows = 18;
// The help line and the questions stand on the window's last row, inside columns 3..78
// (help) and 3..79 (questions and the duplicate message).
constexpr int kPromptLeft = 3, kHelpRight = 78, kPromptRight = 79;
constexpr int kPromptLine = kWindowBottom - kWindowTop + 1;  // 23, screen row 24
constexpr int kRestoreQuestionColumn = 15;
constexpr int kSaveQuestionColumn = 17;
// A duplicate found at leaving shows the first marked row this far below the list's top.
constexpr int kMarkedRowLine = 9;

constexpr uint8_t kRuleCharacter = 0xC4;  // "─"

constexpr std::string_view kTitle = "Quorvel Editor Commands Installation";
constexpr int kTitleField = 56;
constexpr std::string_view kHelpLine =
    "~\x18\x19~ Scroll - ~PgUp PgDn~ Page - [~ENTER~] modify - ~R~estore defaults - [~ESC~] "
    "Save";
constexpr std::string_view kDuplicateMessage =
    "There are entries with duplicate values.  Please clear this up.";
constexpr int kDuplicateField = 70;

struct ScreenState {
  int currentRow = 1;  // the highlighted row, 1..65
  int topRow = 1;      // the row on the list's first line, 1..kLastTopRow
  bool listRequested = false;
  bool helpRequested = false;
};
ScreenState screen;

CommandKeyGroup& GroupOf(int row) {
  return CommandGroup(CommandRows[row - 1].command);
}
std::span<uint8_t> SlotOf(int row) {
  return GroupOf(row).keySlot;
}
// The key of a row as the screen reads it: never more bytes than the slot holds, whatever
// its length byte says.
std::string_view KeyOf(int row) {
  return TextOf(SlotOf(row));
}
std::string_view KeyOnEntryOf(int row) {
  return TextOf(CommandRows[row - 1].keyOnEntry);
}

void WriteRightAligned(std::string_view text, int field) {
  pc::Write(std::string(field - static_cast<int>(text.size()), ' '));
  pc::Write(text);
}

void ListWindow() {
  pc::Window(kListLeft, kListTop, kListRight, kListBottom);
}
// The window's last row, cleared in light grey on black, with the cursor at its start.
// The highlighted row is drawn in 70h just before some of the prompts: cleared in that
// attribute the row would keep a grey tail behind the prompt until the screen closes.
void ClearPromptLine(int right) {
  pc::Window(kPromptLeft, kWindowTop, right, kWindowBottom);
  pc::GotoXY(1, kPromptLine);
  pc::TextAttr = kPlainAttr;
  pc::ClrEol();
}

// Draws row topRow + line on list line line + 1 in TextAttr; a line outside the list
// draws nothing.
void DrawCommandRow(int line) {
  if (line < 0 || line >= kListLines) return;
  const int row = screen.topRow + line;
  const int y = line + 1;
  pc::GotoXY(1, y);
  pc::Write(' ');
  pc::Write(CommandRows[row - 1].name);
  pc::ClrEol();
  WriteKeyName(TextOf(GroupOf(row).defaultKey), kDefaultKeyColumn, y);
  WriteKeyName(KeyOf(row), kKeyColumn, y);
  if (CommandRows[row - 1].duplicate != 0) {
    pc::GotoXY(kDuplicateColumn, y);
    pc::Write('*');
  }
}

void DrawRowIn(int row, uint8_t attribute) {
  pc::TextAttr = attribute;
  DrawCommandRow(row - screen.topRow);
}

void DrawHelpLine() {
  ClearPromptLine(kHelpRight);
  pc::TextAttr = kPlainAttr;
  WriteTilde(kHelpLine);
  ListWindow();
}

void DrawList() {
  pc::ClrScr();
  pc::TextAttr = kPlainAttr;
  for (int line = 0; line < kListLines; ++line) DrawCommandRow(line);
}

void Open() {
  for (int row = 1; row <= kCommandCount; ++row) {
    const auto& slot = GroupOf(row).keySlot;
    CommandRows[row - 1].duplicate = 0;
    std::copy(std::begin(slot), std::end(slot), CommandRows[row - 1].keyOnEntry.begin());
  }
  OpenWindow(kWindowLeft, kWindowTop, kWindowRight, kWindowBottom, kPlainAttr);
  pc::GotoXY(1, 1);
  WriteRightAligned(kTitle, kTitleField);
  const std::string rule(kWindowRight - kWindowLeft + 1, static_cast<char>(kRuleCharacter));
  pc::GotoXY(1, kListTop - kWindowTop);
  pc::Write(rule);
  pc::GotoXY(1, kListBottom - kWindowTop + 2);
  pc::Write(rule);
  screen = ScreenState{.listRequested = true, .helpRequested = true};
  ShowCursor();
}

// Every row that shares its key with another row is marked, every other row is not.
void MarkAllDuplicates() {
  for (int k = 1; k <= kCommandCount; ++k) {
    CommandRows[k - 1].duplicate = 0;
    for (int j = 1; j <= kCommandCount; ++j)
      if (j != k && KeyOf(j) == KeyOf(k)) CommandRows[k - 1].duplicate = 1;
  }
}

void Restore() {
  ClearPromptLine(kPromptRight);
  pc::TextAttr = kBrightAttr;
  pc::GotoXY(kRestoreQuestionColumn, kPromptLine);
  if (AskYesNo("Do you want to reset to factory defaults")) {
    for (int n = 1; n <= kCommandCount; ++n) {
      CommandKeyGroup& group = CommandGroup(n);
      StoreText(group.keySlot, TextOf(group.defaultKey));
    }
    // A mark made before the restore would otherwise stay and block keeping the table.
    MarkAllDuplicates();
  }
  screen.listRequested = true;
  screen.helpRequested = true;
}

void Rekey() {
  const int current = screen.currentRow;
  const std::string old(KeyOf(current));
  // Every row that shared the old key loses its mark; those that still share it among
  // themselves get it back below, through the last of them.
  int other = 0;
  for (int k = 1; k <= kCommandCount; ++k) {
    if (KeyOf(k) != old) continue;
    CommandRows[k - 1].duplicate = 0;
    if (k != current) other = k;
  }
  DrawRowIn(current, kBrightAttr);
  StoreText(SlotOf(current), CaptureKey(current - screen.topRow + 1));

  bool duplicateFound = false;
  for (int k = 1; k <= kCommandCount; ++k) {
    if (k == current || KeyOf(k) != KeyOf(current)) continue;
    CommandRows[k - 1].duplicate = 1;
    CommandRows[current - 1].duplicate = 1;
    duplicateFound = true;
  }
  if (other > 0) {
    for (int k = 1; k <= kCommandCount; ++k) {
      if (k == other || KeyOf(k) != old) continue;
      CommandRows[k - 1].duplicate = 1;
      CommandRows[other - 1].duplicate = 1;
    }
  }
  if (duplicateFound) ErrorBeep();
  screen.listRequested = true;
}

void MoveTo(int row) {
  DrawRowIn(screen.currentRow, kPlainAttr);
  screen.currentRow = row;
}

// The keys of the cursor pad: their extended codes are their make codes.
void HandleExtendedKey(uint8_t code) {
  const int current = screen.currentRow;
  switch (code) {
    case pc::kScanUp:
      if (current == 1) break;
      MoveTo(current - 1);
      if (screen.currentRow < screen.topRow) {
        --screen.topRow;
        pc::GotoXY(1, 1);
        pc::InsLine();  // the list moves down a line; the new top line is drawn next
      }
      break;
    case pc::kScanDown:
      if (current == kCommandCount) break;
      MoveTo(current + 1);
      if (screen.currentRow > screen.topRow + kListLines - 1) {
        ++screen.topRow;
        pc::GotoXY(1, 1);
        pc::DelLine();  // the list moves up a line; the new bottom line is drawn next
      }
      break;
    case pc::kScanPgUp:
      if (current == 1) break;
      MoveTo(std::max(current - kPageRows, 1));
      if (screen.currentRow < screen.topRow) {
        screen.topRow = screen.currentRow;
        screen.listRequested = true;
      }
      break;
    case pc::kScanPgDn:
      if (current == kCommandCount) break;
      MoveTo(std::min(current + kPageRows, kCommandCount));
      if (screen.currentRow > screen.topRow + kListLines - 1) {
        screen.topRow = screen.currentRow - kListLines + 1;
        screen.listRequested = true;
      }
      break;
    default:
      break;
  }
}

// Reads and acts on keys until Esc, or until the list has to be drawn anew.
void KeyLoop() {
  do {
    DrawRowIn(screen.currentRow, kHighlightAttr);
    pc::TextAttr = kPlainAttr;
    lastKey = static_cast<uint8_t>(pc::UpCase(pc::ReadKey()));
    if (lastKey == 0) {
      HandleExtendedKey(static_cast<uint8_t>(pc::ReadKey()));
      lastKey = 0;
    } else if (lastKey == 'R') {
      Restore();
    } else if (lastKey == kEnterKey) {
      Rekey();
    }
  } while (lastKey != kEscKey && !screen.listRequested);
}

// Puts back all five bytes the row's slot held when the screen opened.
void PutBackSlot(int row) {
  const KeySlotBytes& entry = CommandRows[row - 1].keyOnEntry;
  std::copy(entry.begin(), entry.end(), std::begin(GroupOf(row).keySlot));
}

// The row's slot as the file holds it: as the start-up loaded it (or a save of this
// session wrote it), kept for the whole run.
std::span<const uint8_t> LoadedSlotOf(int row) {
  const std::size_t group = offsetof(ConfigArea, commandKeys) +
                            sizeof(CommandKeyGroup) * (CommandRows[row - 1].command - 1u);
  return {loadedArea + group + offsetof(CommandKeyGroup, keySlot),
          sizeof(CommandKeyGroup::keySlot)};
}

// Wherever a key is the one the file holds, its slot gets the file's five bytes back, and
// wherever it is the one it was at opening, the five bytes of then: a key typed back, in
// this visit or a later one, leaves no trace in the bytes behind its length.
void PutBackUnchangedSlots() {
  for (int row = 1; row <= kCommandCount; ++row) {
    const std::span<const uint8_t> loaded = LoadedSlotOf(row);
    if (KeyOf(row) == TextOf(loaded))
      std::copy(loaded.begin(), loaded.end(), std::begin(GroupOf(row).keySlot));
    else if (KeyOf(row) == KeyOnEntryOf(row))
      PutBackSlot(row);
  }
}

void ShowFirstDuplicate(int row) {
  ErrorBeep();
  Beep();
  screen.currentRow = row;
  screen.topRow = std::clamp(row - kMarkedRowLine, 1, kLastTopRow);
  ListWindow();
  DrawList();
  DrawRowIn(screen.currentRow, kHighlightAttr);
  ClearPromptLine(kPromptRight);
  pc::TextAttr = kBrightAttr;
  WriteRightAligned(kDuplicateMessage, kDuplicateField);
  // The key that ends the message is the screen's next key.
  while (!pc::KeyPressed()) {
  }
  lastKey = 0;
  screen.helpRequested = true;
}

// Esc: true when the screen may close.
bool Leave() {
  int firstMarked = 0;
  bool changed = false;
  for (int row = 1; row <= kCommandCount; ++row) {
    if (firstMarked == 0 && CommandRows[row - 1].duplicate != 0) firstMarked = row;
    if (KeyOf(row) != KeyOnEntryOf(row)) changed = true;
  }
  if (!changed) return true;
  ClearPromptLine(kPromptRight);
  pc::TextAttr = kBrightAttr;
  pc::GotoXY(kSaveQuestionColumn, kPromptLine);
  if (!AskYesNo("Do you want to save the changes made")) {
    for (int row = 1; row <= kCommandCount; ++row) PutBackSlot(row);
    return true;
  }
  if (firstMarked == 0) {
    changesMade = true;
    return true;
  }
  ShowFirstDuplicate(firstMarked);
  return false;
}

void Close() {
  PutBackUnchangedSlots();
  CloseWindows(1);
  lastKey = static_cast<uint8_t>(kEscKey);
}

}  // namespace

void CommandsScreen() {
  const bool directVideoBefore = pc::DirectVideo;
  const bool checkSnowBefore = pc::CheckSnow;
  // The list is redrawn often; the console writes it straight into screen memory.
  pc::DirectVideo = true;
  pc::CheckSnow = true;
  Open();
  do {
    if (screen.helpRequested) {
      DrawHelpLine();
      screen.helpRequested = false;
    }
    if (screen.listRequested) {
      DrawList();
      screen.listRequested = false;
    }
    KeyLoop();
    if (lastKey == kEscKey && Leave()) Close();
  } while (lastKey != kEscKey);
  pc::DirectVideo = directVideoBefore;
  pc::CheckSnow = checkSnowBefore;
}

}  // namespace cfg
