// The fixed key of the sheet-container fuzz target and its seed corpus.
#pragma once

#include "engine/formats/sheet_container.h"

namespace zk::formats::fuzzing {
inline constexpr SheetKey kFuzzSheetKey = {0x0f1e2d3c, 0x4b5a6978, 0x8796a5b4, 0xc3d2e1f0};
}  // namespace zk::formats::fuzzing
