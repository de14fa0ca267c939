// The ".pvr.ccz" container of encrypted texture sheets: a PVR v3 picture,
// zlib-compressed, then sealed with AES-128-GCM under a 128-bit key that the
// game sets in four 32-bit parts before the first sheet is read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/page_allocator.h"

namespace zk::formats {

using SheetKey = std::array<uint32_t, 4>;

// The process-wide key the sheet reader uses. Parts are numbered 0..3.
void SetSheetKeyPart(int index, uint32_t part);
std::optional<SheetKey> GetSheetKey();  // nothing until all four parts are set
void ClearSheetKey();

// Returns the PVR bytes (a whole sheet, so in pages of their own); logs one
// line naming `name` and returns nothing when the key is unset or wrong, or
// the bytes are damaged or truncated.
std::optional<PageBytes> OpenSheetContainer(std::span<const uint8_t> bytes, const SheetKey& key,
                                            const std::string& name);
// The same with the process-wide key; an unset key is logged and refused.
std::optional<PageBytes> OpenSheetContainer(std::span<const uint8_t> bytes,
                                            const std::string& name);

// Seals PVR bytes. Deterministic: the nonce is derived from the key and the
// content, so the same input gives the same bytes and distinct contents never
// share a nonce.
std::vector<uint8_t> SealSheetContainer(std::span<const uint8_t> pvr_bytes, const SheetKey& key);

// Seals `compressed` as it stands, declaring `plain_size` bytes inside: the
// second half of SealSheetContainer. Lets tests and fuzzers reach what the
// reader does after authentication with insides no sound writer makes.
std::vector<uint8_t> SealCompressedSheet(std::span<const uint8_t> compressed, uint64_t plain_size,
                                         const SheetKey& key);

}  // namespace zk::formats
