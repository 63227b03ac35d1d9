// The whole SGR sequence of an attribute from an unknown state, as the SGR tests read the
// pens (kNone: the pen without colour).
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/sgr.h"

namespace pc::term {

inline std::string SgrForAttribute(uint8_t attribute, ColourDepth depth, bool monochrome = false) {
  std::string out;
  const Pen pen = depth == ColourDepth::kNone ? PenWithoutColour(attribute, monochrome)
                                              : PenFor(attribute, monochrome);
  AppendSgr(out, nullptr, pen, depth);
  return out;
}

}  // namespace pc::term
