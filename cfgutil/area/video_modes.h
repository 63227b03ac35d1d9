// The screen modes the editor can be told to start in, as the word at +68 holds them: the
// one table that the screen mode editor and the --print report name them from.
#pragma once

#include <cstdint>

namespace cfg {

// FFh (stored FFh 00h) lets the editor decide when it starts; so does any word it does not
// know.
constexpr uint16_t kDefaultVideoMode = 0x00FF;

struct VideoModeName {
  uint16_t mode;
  const char* settingName;  // as the screen mode editor's current-setting line shows it
  const char* meaning;      // what the editor does with it, as the report says
};
constexpr VideoModeName kVideoModeNames[] = {
    {kDefaultVideoMode, "Default Mode", "the editor decides"},
    {2, "Black & White", "black and white"},
    {3, "Color", "colour"},
    {7, "Monochrome", "monochrome"},
};

// The entry of a stored word; null for a word that is none of the modes.
constexpr const VideoModeName* FindVideoMode(uint16_t mode) {
  for (const VideoModeName& m : kVideoModeNames)
    if (m.mode == mode) return &m;
  return nullptr;
}

}  // namespace cfg
