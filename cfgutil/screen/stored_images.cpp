// The stored pictures. (Placeholder streams until the pictures are written.)
#include "cfgutil/screen/stored_images.h"

#include <cstdint>

namespace cfg {

namespace {
constexpr uint8_t kEmpty[1] = {0};
}  // namespace

const CrunchedImage ColorGridImage{kEmpty, 0, 2, 5};
const CrunchedImage WindowSampleImage{kEmpty, 0, 29, 4};
const CrunchedImage StatusTextSampleImage{kEmpty, 0, 29, 18};
const CrunchedImage RulerSampleImage{kEmpty, 0, 29, 4};
const CrunchedImage StatusDrawSampleImage{kEmpty, 0, 29, 18};
const CrunchedImage HelpSampleImage{kEmpty, 0, 49, 4};
const CrunchedImage QuickRefSampleImage{kEmpty, 0, 29, 4};
const CrunchedImage DirectorySampleImage{kEmpty, 0, 29, 4};

}  // namespace cfg
