// Uncompressed PVR v3: a 52-byte little-endian header, metadata, then the
// surfaces mip level by mip level; only the first (largest) level is read.
#include <array>
#include <cstring>
#include <string>

#include "engine/formats/format_log.h"
#include "engine/formats/image.h"
#include "engine/formats/image_limits.h"

namespace zk::formats {
namespace {

constexpr uint32_t kPvrVersion = 0x03525650;  // "PVR\x03" read little-endian
constexpr size_t kHeaderSize = 52;
constexpr uint32_t kFlagPremultiplied = 0x02;

// Mirrors the eight-byte pixel format of the header: four channel names, then four bit counts.
struct PvrLayout {
  const char* channels;  // channel order, four characters, '\0' padded
  std::array<uint8_t, 4> bits;
  int bytes_per_pixel;
};

// The uncompressed layouts the decoder understands. Packed 16-bit layouts
// keep the first channel in the most significant bits.
constexpr PvrLayout kLayouts[] = {
    {"rgba", {8, 8, 8, 8}, 4},    {"rgb\0", {8, 8, 8, 0}, 3},  {"rgba", {4, 4, 4, 4}, 2},
    {"rgba", {5, 5, 5, 1}, 2},    {"rgb\0", {5, 6, 5, 0}, 2},  {"a\0\0\0", {8, 0, 0, 0}, 1},
    {"l\0\0\0", {8, 0, 0, 0}, 1}, {"la\0\0", {8, 8, 0, 0}, 2},
};

// Assembled byte by byte, so neither the alignment of p nor the host's byte order matters.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Both halves must match, names and bit counts, because several layouts share the same names.
// Returns null for a format outside the table.
const PvrLayout* FindLayout(const uint8_t* format) {
  for (const PvrLayout& layout : kLayouts) {
    if (std::memcmp(format, layout.channels, 4) == 0 &&
        std::memcmp(format + 4, layout.bits.data(), 4) == 0) {
      return &layout;
    }
  }
  return nullptr;
}

// Widens an n-bit channel value to 8 bits.
uint8_t Widen(uint32_t value, int bits) {
  // Scales with rounding, so 0 stays 0 and the maximum becomes 255. For the 5-bit value 16, max is
  // 31 and (4080 + 15) / 31 gives 132. bits must be at least 1, or max would be a zero divisor.
  const uint32_t max = (1u << bits) - 1;
  return static_cast<uint8_t>((value * 255 + max / 2) / max);
}

void ConvertPixel(const PvrLayout& layout, const uint8_t* src, uint8_t* dst) {
  // Stops at the padding, so "rgb\0" has three channels and the loop below never meets a bit count
  // of 0.
  const std::string_view order(layout.channels, strnlen(layout.channels, 4));
  // Luminance with alpha is also two bytes wide, but holds two separate bytes and not a packed
  // word, so it is handled further down.
  if (layout.bytes_per_pixel == 2 && order != "la") {
    // Packed 16-bit word: first channel in the top bits.
    const uint32_t word = uint32_t{src[0]} | uint32_t{src[1]} << 8;
    // Falls by each channel's width: for 5-6-5 it goes 16, 11, 5, 0, so the word 0xF800 gives red
    // 31, widened to 255, and no green or blue.
    int shift = 16;
    // Stays opaque unless a fourth channel overwrites it in the loop.
    dst[3] = 255;
    for (size_t c = 0; c < order.size(); ++c) {
      const int bits = layout.bits[c];
      shift -= bits;
      dst[c] = Widen((word >> shift) & ((1u << bits) - 1), bits);
    }
    return;
  }
  if (order == "a") {
    // An alpha-only picture becomes white with that alpha.
    dst[0] = dst[1] = dst[2] = 255;
    dst[3] = src[0];
  } else if (order == "l") {
    dst[0] = dst[1] = dst[2] = src[0];
    dst[3] = 255;
  } else if (order == "la") {
    dst[0] = dst[1] = dst[2] = src[0];
    dst[3] = src[1];
  } else {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = order.size() == 4 ? src[3] : 255;
  }
}

void Unpremultiply(PageBytes* rgba) {
  for (size_t i = 0; i + 3 < rgba->size(); i += 4) {
    const uint32_t a = (*rgba)[i + 3];
    // Alpha 0 would divide by zero and has no colour to recover; alpha 255 leaves the colour
    // unchanged.
    if (a == 0 || a == 255) continue;
    for (size_t c = 0; c < 3; ++c) {
      // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives 16384 / 128 = 128. A colour
      // above its alpha would pass 255, such as 200 at alpha 100 giving 510, hence the clamp.
      const uint32_t v = ((*rgba)[i + c] * 255u + a / 2) / a;
      (*rgba)[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
  }
}

}  // namespace

std::optional<Image> DecodePvr(std::span<const uint8_t> bytes, const std::string& name,
                               const ImageSizeLimit& limit) {
  auto reject = [&name](const char* reason) {
    detail::LogRejected("Bad PVR", name, reason);
    return std::nullopt;
  };
  // Covers all the fixed reads below, the last of which takes bytes 48 to 51.
  if (bytes.size() < kHeaderSize) return reject("header truncated");
  const uint8_t* h = bytes.data();
  if (ReadU32(h) != kPvrVersion) return reject("not a PVR v3 file");
  const uint32_t flags = ReadU32(h + 4);
  // The upper half of the pixel format holds the bit counts; when it is zero, the lower half is
  // the number of a compressed format instead of channel names.
  if (ReadU32(h + 12) == 0) return reject("compressed pixel format not supported");
  const PvrLayout* layout = FindLayout(h + 8);
  if (layout == nullptr) return reject("pixel format not supported");
  const uint32_t channel_type = ReadU32(h + 20);
  // This value only decides acceptance; the conversion below depends on the layout alone.
  if (channel_type != 0 && channel_type != 2 && channel_type != 4 && channel_type != 6) {
    return reject("channel type not supported");
  }
  // Height comes before width in this header.
  const uint32_t height = ReadU32(h + 24);
  const uint32_t width = ReadU32(h + 28);
  const uint32_t depth = ReadU32(h + 32);
  const uint32_t surfaces = ReadU32(h + 36);
  const uint32_t faces = ReadU32(h + 40);
  const uint32_t mips = ReadU32(h + 44);
  const uint32_t metadata_size = ReadU32(h + 48);
  if (!detail::SideOk(width) || !detail::SideOk(height)) return reject("bad dimensions");
  // Returns without reject because WithinLimit logs its own refusal.
  if (!detail::WithinLimit(width, height, limit, name)) return std::nullopt;
  if (depth == 0 || surfaces == 0 || faces == 0 || mips == 0) return reject("bad header counts");

  // Computed in 64 bits so that a huge metadata size cannot wrap the offset.
  const uint64_t data_offset = uint64_t{kHeaderSize} + metadata_size;
  const uint64_t level_bytes = uint64_t{width} * height * layout->bytes_per_pixel;
  // The first test keeps the subtraction in the second from wrapping. Extra bytes are allowed,
  // since smaller mip levels may follow.
  if (data_offset > bytes.size() || bytes.size() - data_offset < level_bytes) {
    return reject("pixel data truncated");
  }

  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const uint8_t* src = bytes.data() + data_offset;
  const size_t pixels = size_t{width} * height;
  if (layout->bytes_per_pixel == 4) {
    // RGBA 8888 (the sheets' layout) is already the image's own: one copy.
    image.rgba.assign(src, src + pixels * 4);
  } else {
    image.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
      ConvertPixel(*layout, src + i * layout->bytes_per_pixel, image.rgba.data() + i * 4);
    }
  }
  // Runs after the conversion because it expects four bytes per pixel with alpha last.
  if (flags & kFlagPremultiplied) Unpremultiply(&image.rgba);
  return image;
}

// The fields must be pushed in exactly the order of the offsets DecodePvr reads. The result is the
// 52-byte header and the pixels as they are, or an empty vector on failure.
std::vector<uint8_t> EncodePvrRgba8888(const Image& image) {
  if (!detail::EncodableImage(image)) {
    detail::LogRejected("PVR encode failed", "<image>", "bad image size");
    return {};
  }
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + image.rgba.size());
  PutU32(&out, kPvrVersion);
  PutU32(&out, 0);  // flags: straight alpha
  // These names and the four bit counts after them form the first entry of kLayouts, which
  // DecodePvr copies without conversion.
  for (char c : std::string_view("rgba")) out.push_back(static_cast<uint8_t>(c));
  for (int i = 0; i < 4; ++i) out.push_back(8);
  PutU32(&out, 0);  // colour space: linear RGB
  PutU32(&out, 0);  // channel type: unsigned byte, normalised
  PutU32(&out, static_cast<uint32_t>(image.height));
  PutU32(&out, static_cast<uint32_t>(image.width));
  PutU32(&out, 1);  // depth
  PutU32(&out, 1);  // surfaces
  PutU32(&out, 1);  // faces
  PutU32(&out, 1);  // mip levels
  PutU32(&out, 0);  // metadata size
  out.insert(out.end(), image.rgba.begin(), image.rgba.end());
  return out;
}

}  // namespace zk::formats
