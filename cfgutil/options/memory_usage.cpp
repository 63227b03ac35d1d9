// The memory usage editor: the explanation, the allocation with the bytes each part takes,
// and the two number prompts, which read again in silence until a number in range comes.
#include "cfgutil/options/memory_usage.h"

#include <iterator>

#include "cfgutil/area/changes.h"
#include "cfgutil/area/config_area.h"
#include "cfgutil/area/numeric_fields.h"
#include "cfgutil/screen/key_input.h"
#include "cfgutil/screen/screen.h"
#include "cfgutil/screen/windows.h"
#include "platform/pc/console.h"

namespace cfg {
namespace {

constexpr const char* kExplanation[] = {
    "Quorvel by default will attempt to allocate all available memory.  Memory",
    "is set aside first for the screen page layers, then for the animation",
    "system.  Any space remaining can be used to execute a Dos Shell.",
    "",
    "If you have limited memory, there might not be enough space for 8 layers,",
    "16000 animation entries, and a dos shell.  There might be just enough for",
    "8 page layers and 2000 entries, or 1 layer and a dos shell, or anything in",
    "between.",
    "",
    "This is when you might wish to override the default allocation.  To make",
    "Quorvel operate as in earlier versions you might just want 2 layers and",
    "5000 entries.  You are free to experiment.  Keep in mind that Quorvel will",
    "scale down everything at run-time if there is insufficent memory.",
    "",
    "Current Allocation is:",
};

// The "(using ..." column of the allocation lines, in the text window (screen column 47).
constexpr int kBytesColumn = 45;
// A number is typed in at most this many characters: "-32768" fits.
constexpr std::size_t kLongestNumber = 6;

// One of the two settings: its line in the allocation, its prompt, and its field (place,
// range, step and bytes per unit).
struct MemorySetting {
  const char* label;
  const char* prompt;
  const NumericField& field;
};
constexpr MemorySetting kSettings[] = {
    {"    Video Screen Page Layers:  ", "Enter number of page layers (1-8): ", kPageLayersField},
    {"    Animation Entry Space:     ", "Enter number animation entries (200-16000): ",
     kAnimationEntriesField},
};

// The stored word is shown as the unsigned number it is, and its bytes counted in 32 bits:
// 8 layers take 65536 bytes, and a hand-patched 65535 layers still shows its true size.
void WriteAllocationLine(const MemorySetting& line) {
  const uint16_t value = ValueOf(configArea, line.field);
  pc::TextAttr = kPlainAttr;
  pc::Write(line.label);
  pc::TextAttr = kBrightAttr;
  pc::WriteNumber(value);
  pc::GotoXY(kBytesColumn, pc::WhereY());
  pc::TextAttr = kPlainAttr;
  pc::Write("(using ");
  pc::TextAttr = kBrightAttr;
  pc::WriteNumber(static_cast<long>(uint32_t{value} * line.field.unitBytes));
  pc::TextAttr = kPlainAttr;
  pc::Write(" bytes)");
  pc::WriteLn();
}

// Reads at the end of the prompt until a number within the field's range is typed, and
// raises it to the field's step.
uint16_t ReadNumber(const MemorySetting& prompt) {
  pc::Write(prompt.prompt);
  const int x = pc::WhereX(), y = pc::WhereY();
  int16_t n = 0;
  for (;;) {
    pc::GotoXY(x, y);
    pc::ClrEol();
    if (ParseNumber(pc::ReadLine(kLongestNumber), &n) && InRange(prompt.field, n)) break;
  }
  return RoundUpToStep(prompt.field, static_cast<uint16_t>(n));
}

}  // namespace

bool ParseNumber(std::string_view text, int16_t* value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long n = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
    if (n > 32768) return false;  // past any 16-bit value; also stops a long run of digits
  }
  if (negative) n = -n;
  if (n > INT16_MAX) return false;
  *value = static_cast<int16_t>(n);
  return true;
}

void MemoryUsageScreen() {
  OpenWindow(2, 2, 79, 24, kPlainAttr);
  pc::Window(3, 2, 78, 24);
  for (const char* line : kExplanation) pc::WriteLn(line);

  uint16_t onEntry[std::size(kSettings)];
  for (std::size_t i = 0; i < std::size(kSettings); ++i)
    onEntry[i] = ValueOf(configArea, kSettings[i].field);
  // The lower area starts on the row below "Current Allocation is:" and is drawn anew on
  // every pass.
  const int lowerTop = pc::CurrentWindow().top + pc::WhereY() - 1;
  pc::Window(3, lowerTop, 78, 24);

  for (;;) {
    pc::ClrScr();
    for (const MemorySetting& setting : kSettings) WriteAllocationLine(setting);
    pc::WriteLn();
    ShowCursor();
    if (!AskYesNo("Do you wish to change anything")) break;
    pc::GotoXY(1, pc::WhereY());
    pc::ClrEol();
    for (const MemorySetting& setting : kSettings)
      StoreValue(configArea, setting.field, ReadNumber(setting));
  }

  for (std::size_t i = 0; i < std::size(kSettings); ++i)
    if (ValueOf(configArea, kSettings[i].field) != onEntry[i]) changesMade = true;
  CloseWindows(1);
}

}  // namespace cfg
