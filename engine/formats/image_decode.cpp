/*
 * Chooses a decoder by comparing the leading bytes with three signatures, and passes the name and
 * size limit on unchanged. Input that matches none is logged here and refused.
 */
#include <cstring>

#include "engine/formats/format_log.h"
#include "engine/formats/image.h"

namespace zk::formats {

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, const std::string& name,
                                 const ImageSizeLimit& limit) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  static constexpr uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  static constexpr uint8_t kPvr[] = {'P', 'V', 'R', 0x03};
  auto starts_with = [&bytes](const uint8_t* magic, size_t n) {
    // The size test comes first, so empty or shorter input fails before memcmp can read past its
    // end.
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
  };
  if (starts_with(kPng, sizeof kPng)) return DecodePng(bytes, name, limit);
  if (starts_with(kJpeg, sizeof kJpeg)) return DecodeJpeg(bytes, name, limit);
  if (starts_with(kPvr, sizeof kPvr)) return DecodePvr(bytes, name, limit);
  detail::LogRejected("Unknown image format", name, "unrecognised leading bytes");
  return std::nullopt;
}

}  // namespace zk::formats
