// The fixed key of the sheet-container fuzz target and its seed corpus, and
// the layout of that target's inputs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/formats/sheet_container.h"

namespace zk::formats::fuzzing {
inline constexpr SheetKey kFuzzSheetKey = {0x0f1e2d3c, 0x4b5a6978, 0x8796a5b4, 0xc3d2e1f0};

// A fuzz input is one mode byte and the sheet's contents. Odd mode: the PVR
// bytes, compressed and sealed as the sheet writer does, so mutations reach
// the PVR reader behind the container. Even mode: the sheet's inside as it
// stands, the declared PVR length (8 bytes, little-endian) and the compressed
// stream, so they reach the inflater and the length checks. Sealing with the
// key takes every mutation past authentication. Empty when too short.
inline std::vector<uint8_t> SealFuzzInput(std::span<const uint8_t> input) {
  if (input.empty()) return {};
  const std::span<const uint8_t> rest = input.subspan(1);
  if (input[0] & 1)
    return rest.empty() ? std::vector<uint8_t>{} : SealSheetContainer(rest, kFuzzSheetKey);
  if (rest.size() < 8) return {};
  uint64_t plain_size = 0;
  for (size_t i = 0; i < 8; ++i) plain_size |= uint64_t{rest[i]} << (8 * i);
  return SealCompressedSheet(rest.subspan(8), plain_size, kFuzzSheetKey);
}
}  // namespace zk::formats::fuzzing
