// The messages of the start-up checks of an editor file, shared by the interactive start-up
// and by the report of cfgutil --print, which refuses a file with the same words.
#pragma once

#include <string>
#include <string_view>

namespace cfg {

constexpr std::string_view kNotExeMessage = "Must be a .EXE program file.";
constexpr std::string_view kNotFoundMessage = "File not found.";
constexpr std::string_view kShortAreaMessage = "Could not load configuration data.";

// The version the utility is for, as the banner and the version message name it: the
// characters of the built-in version tag, behind its length byte ("3.00").
std::string ExpectedVersionText();

// "File specified is not version 3.00 of Quorvel.", built from the built-in tag whatever the
// file holds.
std::string VersionMessage();

}  // namespace cfg
