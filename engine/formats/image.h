// Decoded pictures and the codecs that read and write them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/formats/coverage_grid.h"
#include "engine/formats/pixel_rect.h"

namespace zk::formats {

// RGBA, 8 bits per channel, straight (not premultiplied) alpha, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  // Where the pixels are not clear, when whoever last went over them
  // measured it (premultiplying for an upload does); unset when unknown.
  std::optional<PixelRect> visible;
  // Its clear and opaque cells, measured on the same occasion.
  std::optional<CoverageGrid> coverage;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// Pictures larger than this in either direction are refused as corrupt.
inline constexpr int kMaxImageSide = 16384;
// Pixel budget of one decoded picture: 64 Mi pixels are 256 MiB of RGBA.
inline constexpr uint64_t kMaxImagePixels = uint64_t{64} << 20;

// The largest picture a decoder accepts, checked from the header before any
// pixel is decoded, so a small file cannot claim a huge picture.
struct ImageSizeLimit {
  int max_side = kMaxImageSide;  // the device's maximum texture size where known
  uint64_t max_pixels = kMaxImagePixels;
};

// The limit decoders use unless given one. The render layer sets the maximum
// texture size of the device that becomes current; 0 (no GL device) leaves
// only the pixel budget and the absolute side limit.
void SetMaxTextureSide(int max_texture_side);
ImageSizeLimit CurrentImageSizeLimit();

// Each decoder logs one line naming `name` and returns nothing on bad input,
// including a picture beyond `limit`.
std::optional<Image> DecodePng(std::span<const uint8_t> bytes, const std::string& name,
                               const ImageSizeLimit& limit = CurrentImageSizeLimit());
std::optional<Image> DecodeJpeg(std::span<const uint8_t> bytes, const std::string& name,
                                const ImageSizeLimit& limit = CurrentImageSizeLimit());
// Uncompressed PVR v3 (RGBA8888, RGB888, RGBA4444, RGBA5551, RGB565, A8, L8, LA88).
std::optional<Image> DecodePvr(std::span<const uint8_t> bytes, const std::string& name,
                               const ImageSizeLimit& limit = CurrentImageSizeLimit());
// Picks the decoder from the leading bytes.
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, const std::string& name,
                                 const ImageSizeLimit& limit = CurrentImageSizeLimit());

// Encoders; an empty result means failure (logged).
std::vector<uint8_t> EncodePng(const Image& image);
// Alpha is dropped; quality 1..100.
std::vector<uint8_t> EncodeJpeg(const Image& image, int quality = 90);
// The same from RGBA rows where they lie, top row first or, with
// `bottom_first`, as GL reads them back; nothing is copied or converted.
std::vector<uint8_t> EncodeJpegRgba(const uint8_t* rgba, int width, int height, bool bottom_first,
                                    int quality = 90);
// Uncompressed PVR v3, RGBA8888.
std::vector<uint8_t> EncodePvrRgba8888(const Image& image);

}  // namespace zk::formats
