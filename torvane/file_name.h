// Where the converter's file names come from: the command tail, the reading of several
// arguments, the first field of a typed line, and the test of its last character.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/shown_name.h"

namespace torvane {

// The command line after the program name as DOS hands it over: the names of the host's
// command line joined by single blanks, then without its leading blanks. Nothing else is
// changed.
std::string CommandTailFrom(const std::vector<std::string>& names);

// How the arguments of a command line are read: as one DOS name, the command tail, with
// the dialogue of one file; or as one file each.
struct NamesReading {
  bool oneName = true;
  // Each argument is one file, and the command tail finds a file as well.
  bool tailFindsAFileToo = false;
};

// Two or more arguments are read one file each when every one of them finds a file on its
// own (as the shell's glob gives them); else as one name when the command tail finds a
// file; else one file each, as each argument stands. One argument or none is one name.
// findsAFile(name) says whether a name finds a file; the command tail is asked only when
// an argument finds none, or to know whether it too finds one.
NamesReading ReadNames(const std::vector<std::string>& names,
                       const std::function<bool(const std::string&)>& findsAFile);

// The first field of a typed line: blanks, tabs and line feeds at its start are skipped;
// a field that opens with a double quote is the text up to the next double quote, or the
// rest of the line when there is none; any other field runs up to the first comma or the
// end of the line, trailing blanks included.
std::string FirstField(std::string_view line);

// The name as the converter writes it on the screen, its controls in caret notation
// (platform/text/shown_name.h).
using pc::ShownName;

// A name as the shell takes it back as one argument: in single quotes, each single quote
// in it as '\''. For the commands that a message suggests.
std::string QuotedForShell(std::string_view name);

// A name as a message shows it: its controls in caret notation, and "" for an empty one,
// so that the message still shows where the name stands.
std::string ShownFileName(std::string_view name);

// A name ending in ":", "\" or "/" names a drive or a directory, never a file.
bool EndsInDirectoryMark(std::string_view name);

}  // namespace torvane
