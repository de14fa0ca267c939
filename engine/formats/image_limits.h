// Size checks shared by the image codecs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/formats/image.h"

namespace zk::formats::detail {

inline bool SideOk(uint64_t side) {
  return side > 0 && side <= static_cast<uint64_t>(kMaxImageSide);
}

// A valid image as handed to the encoders: sides in range, buffer exactly w*h*4.
inline bool EncodableImage(const Image& image) {
  return SideOk(static_cast<uint64_t>(image.width < 0 ? 0 : image.width)) &&
         SideOk(static_cast<uint64_t>(image.height < 0 ? 0 : image.height)) &&
         image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

// Checks a header's size against `limit`; on refusal logs the one line naming
// `name` and returns false.
bool WithinLimit(uint64_t width, uint64_t height, const ImageSizeLimit& limit,
                 const std::string& name);

}  // namespace zk::formats::detail
