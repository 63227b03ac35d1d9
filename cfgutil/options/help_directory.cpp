// The help directory editor: a window with the current path and the prompt, a paragraph
// below it, and the line input worked into helpPath.
#include "cfgutil/options/help_directory.h"

#include <span>

#include "cfgutil/area/area_text.h"
#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"
#include "platform/pc/video.h"

namespace cfg {
namespace {

// The window's interior: columns 10..70, rows 7..14; the line is typed on its last two rows.
constexpr int kLeft = 10, kTop = 7, kRight = 70, kBottom = 14;
constexpr int kInputTop = 13;
constexpr int kWidth = kRight - kLeft + 1;
// The typed line may fill the two input rows but for their last cell, whose echo would
// wrap and scroll the rows. Longer than the field still, so that a line is never cut
// silently to a path that fits: anything past 64 characters is refused.
constexpr std::size_t kLongestLine = 2 * kWidth - 1;

constexpr const char kCurrentPathLabel[] = "Current Path is: ";
// Writing into a row's last cell moves the cursor to the next row, so the shown path stops
// one cell short of the window's edge; a longer one is cut there, and its last cell shows
// the mark in plain text, so that the user sees the path goes on.
constexpr std::size_t kShownPathLength = kWidth - (sizeof kCurrentPathLabel - 1) - 1;
constexpr char kCutMark = '\xAF';  // "»"

constexpr int kParagraphRow = 21;
constexpr const char* kParagraph[] = {
    "The directory set here presets the path in which Quorvel looks for its help",
    "file.  When no directory is set, Quorvel looks for the help file only in the",
    "current directory, and shows no help when the file is not found there.  Set",
    "it to the directory that holds the help file, and help is shown wherever",
    "Quorvel is started.",
};

std::span<uint8_t> HelpPathField() {
  return configArea.helpPath;
}

void WriteWindowText() {
  pc::WriteLn("Change Directory for Help File:");
  pc::WriteLn();
  const std::string_view current = TextOf(HelpPathField());
  // The label's tilde turns intensity on for the path. The path itself is shown as the
  // characters it holds and never obeyed: a "~" in a name (PROGRA~1) is no switch, and a
  // hand-patched CR, LF or BEL shows its glyph rather than moving the cursor or ringing.
  WriteTilde(std::string(kCurrentPathLabel) + "~");
  if (current.empty()) {
    pc::Write("<current directory>");
  } else if (current.size() <= kShownPathLength) {
    pc::WriteGlyphs(current);
  } else {
    pc::WriteGlyphs(current.substr(0, kShownPathLength - 1));
    pc::TextAttr = kPlainAttr;
    pc::Write(kCutMark);
  }
  pc::WriteLn();
  pc::WriteLn();
  WriteTilde("Enter new path, a period (~.~) to use current directory, \r\n");
  pc::WriteLn("or press [ENTER] to leave unchanged:");
}

void WriteParagraph() {
  pc::Window(1, 1, pc::kScreenColumns, pc::kScreenRows);
  pc::GotoXY(1, kParagraphRow);
  pc::TextAttr = kPlainAttr;
  WriteLines(kParagraph);
}

// Both input rows are cleared: a long line reaches the second, and the line end after it
// moves it up into the first.
void ClearInputRows() {
  pc::Window(kLeft, kInputTop, kRight, kBottom);
  pc::ClrScr();
}

}  // namespace

void StoreHelpPath(std::span<uint8_t> field, const std::string& path) {
  const int stored = StoreText(field, path);
  for (int k = stored + 1; k < kHelpPathCapacity; ++k) field[k] = 0;
}

HelpLine WorkHelpLine(std::string_view line, std::string* path) {
  if (line.empty()) return HelpLine::kUnchanged;
  std::string worked(line == "." ? std::string_view(" ") : line);
  while (!worked.empty() && worked.back() == ' ') worked.pop_back();
  for (char& c : worked) c = pc::UpCase(c);
  if (!worked.empty() && worked.back() != '\\') worked += '\\';
  if (worked.size() > static_cast<std::size_t>(kHelpPathCapacity)) return HelpLine::kTooLong;
  *path = worked;
  return HelpLine::kPath;
}

void HelpDirectoryScreen() {
  OpenWindow(kLeft, kTop, kRight, kBottom, kPlainAttr);
  WriteWindowText();
  WriteParagraph();
  ShowCursor();

  std::string path;
  HelpLine result;
  ClearInputRows();
  while ((result = WorkHelpLine(pc::ReadLine(kLongestLine), &path)) == HelpLine::kTooLong) {
    ClearInputRows();  // before the beep, whose pause shows the screen
    Beep();
  }
  if (result == HelpLine::kPath) {
    StoreHelpPath(HelpPathField(), path);
    changesMade = true;
  }

  pc::Window(1, kParagraphRow, pc::kScreenColumns, pc::kScreenRows);
  pc::ClrScr();
  CloseWindows(1);
}

}  // namespace cfg
