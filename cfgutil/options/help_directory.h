// The help directory editor: the directory in which the editor looks for its help file,
// typed as a line and stored in upper case with a closing "\".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cfg {

// Shows the stored directory and reads a new one until it fits, then stores it in helpPath;
// an empty line keeps what is stored. The short layout has no helpPath, so only the long
// one offers this screen.
void HelpDirectoryScreen();

// What a typed line makes of helpPath.
enum class HelpLine {
  kUnchanged,  // the empty line: helpPath stays as it is
  kPath,       // *path is the new helpPath (empty for the current directory)
  kTooLong,    // the worked path would not fit the field's 64 characters: read again
};
// Works a typed line into a path: "." alone is the current directory, trailing blanks go,
// letters are upper-cased and a closing "\" is added to a path that lacks it.
HelpLine WorkHelpLine(std::string_view line, std::string* path);

// Stores a worked path in a helpPath field as the screen does: the character bytes behind
// the path are cleared up to the 63rd, the 64th is written only by a path that fills it.
void StoreHelpPath(std::span<uint8_t> field, const std::string& path);

}  // namespace cfg
