// The fixed key of the sheet-container fuzz target and its seed corpus, and
// the layout of that target's inputs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/formats/sheet_container.h"

namespace zk::formats::fuzzing {
inline constexpr SheetKey kFuzzSheetKey = {0x0f1e2d3c, 0x4b5a6978, 0x8796a5b4, 0xc3d2e1f0};

// A fuzz input is the inside of a sheet: the declared PVR length (8 bytes,
// little-endian) and the compressed stream. Sealing it with the key lets every
// mutation past authentication, to the reader behind it. Empty when shorter
// than the length field.
inline std::vector<uint8_t> SealFuzzInput(std::span<const uint8_t> input) {
  if (input.size() < 8) return {};
  uint64_t plain_size = 0;
  for (int i = 0; i < 8; ++i) plain_size |= uint64_t{input[static_cast<size_t>(i)]} << (8 * i);
  return SealCompressedSheet(input.subspan(8), plain_size, kFuzzSheetKey);
}
}  // namespace zk::formats::fuzzing
