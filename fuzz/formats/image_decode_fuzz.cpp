/*
 * Feeds raw input bytes to the image decoder and traps if a decoded image's pixel buffer is not
 * exactly width * height * 4 bytes.
 */
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/formats/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    zk::SetLogSink([](zk::LogLevel, std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  auto image = zk::formats::DecodeImage({data, size}, "fuzz.img");
  if (image && image->rgba.size() != size_t(image->width) * size_t(image->height) * 4)
    __builtin_trap();
  return 0;
}
