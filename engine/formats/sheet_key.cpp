// The process-wide sheet key. Set and read on the engine thread only.
#include <openssl/crypto.h>

#include "engine/core/log.h"
#include "engine/formats/sheet_container.h"

namespace zk::formats {
namespace {

SheetKey g_key{};
unsigned g_parts_set = 0;  // bit i: part i has been set
constexpr unsigned kAllParts = 0xF;

}  // namespace

void SetSheetKeyPart(int index, uint32_t part) {
  if (index < 0 || index > 3) {
    zk::Logf(zk::LogLevel::kError, "formats", "Sheet key part index %d out of range 0..3", index);
    return;
  }
  g_key[static_cast<size_t>(index)] = part;
  g_parts_set |= 1u << index;
}

std::optional<SheetKey> GetSheetKey() {
  if (g_parts_set != kAllParts) return std::nullopt;
  return g_key;
}

void ClearSheetKey() {
  OPENSSL_cleanse(g_key.data(), sizeof g_key);
  g_parts_set = 0;
}

}  // namespace zk::formats
