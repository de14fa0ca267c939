/*
 * Exercises PNG, JPEG and PVR decoding to RGBA, the matching encoders, and the refusal of damaged
 * or oversized files. Inputs are made in memory: PNG variants through libpng, PVR files byte by
 * byte, and bad files mostly by encoding a small gradient and patching its bytes. LogCapture
 * objects watch the log, since a refusal must leave one line naming the file and a successful
 * decode none. The maximum texture side is shared state: the last test changes it and ends by
 * setting it to 0.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/core/math.h"
#include "engine/formats/image.h"
#include "tests/formats/log_capture.h"

namespace zk::formats {
namespace {

using testing::LogCapture;
using Bytes = std::vector<uint8_t>;

// --- PNG files of every colour type, written with libpng's own API ---

struct RawPng {
  int width, height, color_type, bit_depth;
  bool interlaced = false;
  std::vector<png_color> palette;
  Bytes trns;               // palette alpha, or one grey/RGB key
  std::vector<Bytes> rows;  // packed samples as libpng expects them
};

// libpng calls this repeatedly with pieces of the file; the pointer given to png_set_write_fn
// comes back here as the destination vector.
void AppendToVector(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

Bytes WriteRawPng(RawPng& raw) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, where setjmp then returns non-zero. The
  // empty result tells the caller that no file was written.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToVector, nullptr);
  png_set_IHDR(png, info, raw.width, raw.height, raw.bit_depth, raw.color_type,
               raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!raw.palette.empty()) {
    png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
  }
  // tRNS means one of two things: an alpha per palette entry, or for grey and RGB a single colour
  // that counts as transparent.
  if (!raw.trns.empty()) {
    if (raw.color_type == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, raw.trns.data(), static_cast<int>(raw.trns.size()), nullptr);
    } else {
      png_color_16 key{};
      key.gray = raw.trns[0];
      key.red = raw.trns[0];
      key.green = raw.trns.size() > 1 ? raw.trns[1] : 0;
      key.blue = raw.trns.size() > 2 ? raw.trns[2] : 0;
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  // The pointers refer to raw's own rows, which must stay in place until the image is written.
  // Passing the whole image lets libpng run the interlace passes itself.
  for (Bytes& row : raw.rows) rows.push_back(row.data());
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct PngCase {
  const char* name;
  int color_type, bit_depth;
  bool interlaced;
  // Writes pixel (x, y)'s stored samples to `row` and returns the RGBA expected back.
  std::function<Color4B(int x, int y, Bytes* row)> pixel;
  std::vector<png_color> palette = {};
  Bytes trns = {};
};

// Wraps at 256: Level(2, 2) is 74 + 182 + 5 = 261, stored as 5. The unequal factors make swapped
// axes show up.
uint8_t Level(int x, int y) {
  return static_cast<uint8_t>(x * 37 + y * 91 + 5);
}

const PngCase kPngCases[] = {
    {"rgba8", PNG_COLOR_TYPE_RGBA, 8, false,
     [](int x, int y, Bytes* row) {
       Color4B c{Level(x, y), Level(y, x), uint8_t(x * 20), uint8_t(255 - y * 30)};
       row->insert(row->end(), {c.r, c.g, c.b, c.a});
       return c;
     }},
    {"rgb8_gets_opaque_alpha", PNG_COLOR_TYPE_RGB, 8, false,
     [](int x, int y, Bytes* row) {
       Color4B c{Level(x, y), uint8_t(y * 40), uint8_t(x * 9), 255};
       row->insert(row->end(), {c.r, c.g, c.b});
       return c;
     }},
    {"palette_with_trns",
     PNG_COLOR_TYPE_PALETTE,
     8,
     false,
     [](int x, int y, Bytes* row) {
       const uint8_t i = static_cast<uint8_t>((x + y) % 3);
       row->push_back(i);
       // Repeats the palette below with its tRNS alphas. The third entry is fully transparent, yet
       // its green has to survive decoding.
       const Color4B table[] = {{10, 20, 30, 255}, {200, 100, 50, 128}, {0, 255, 0, 0}};
       return table[i];
     },
     {{10, 20, 30}, {200, 100, 50}, {0, 255, 0}},
     {255, 128, 0}},
    {"grey8", PNG_COLOR_TYPE_GRAY, 8, false,
     [](int x, int y, Bytes* row) {
       row->push_back(Level(x, y));
       return Color4B{Level(x, y), Level(x, y), Level(x, y), 255};
     }},
    {"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false,
     [](int x, int y, Bytes* row) {
       row->insert(row->end(), {Level(x, y), uint8_t(y * 50)});
       return Color4B{Level(x, y), Level(x, y), Level(x, y), uint8_t(y * 50)};
     }},
    {"grey1_widened", PNG_COLOR_TYPE_GRAY, 1, false,
     [](int x, int y, Bytes* row) {
       // Eight pixels per byte, most significant bit first.
       const bool on = (x + y) % 2 == 0;
       // A new byte starts at x = 0 and x = 8, so a row of 11 takes two. A lit pixel at x = 9 then
       // sets 0x80 >> 1 = 0x40 in the second.
       if (x % 8 == 0) row->push_back(0);
       if (on) row->back() |= static_cast<uint8_t>(0x80 >> (x % 8));
       const uint8_t v = on ? 255 : 0;
       return Color4B{v, v, v, 255};
     }},
    {"grey8_with_trns_key",
     PNG_COLOR_TYPE_GRAY,
     8,
     false,
     [](int x, int, Bytes* row) {
       const uint8_t v = x == 0 ? 7 : 100;
       row->push_back(v);
       return Color4B{v, v, v, uint8_t(x == 0 ? 0 : 255)};
     },
     {},
     {7}},
    {"rgba16_keeps_high_bytes", PNG_COLOR_TYPE_RGBA, 16, false,
     [](int x, int y, Bytes* row) {
       Color4B c{Level(x, y), uint8_t(x * 30), uint8_t(y * 30), 200};
       // Big-endian samples; the low bytes must not leak into the result.
       row->insert(row->end(), {c.r, 0x99, c.g, 0x01, c.b, 0xFE, c.a, 0x7F});
       return c;
     }},
    {"rgba8_interlaced", PNG_COLOR_TYPE_RGBA, 8, true,
     [](int x, int y, Bytes* row) {
       // The product makes alpha 0 along the first row and column, where the colours must still
       // come back intact.
       Color4B c{Level(x, y), Level(y, x), uint8_t(x ^ y), uint8_t(x * y)};
       row->insert(row->end(), {c.r, c.g, c.b, c.a});
       return c;
     }},
};

class PngDecodeTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngDecodeTest, DecodesToStraightRgbaTopRowFirst) {
  const PngCase& c = GetParam();
  constexpr int kWidth = 11, kHeight = 7;  // odd sizes exercise Adam7 passes and bit packing
  RawPng raw{kWidth, kHeight, c.color_type, c.bit_depth, c.interlaced, c.palette, c.trns, {}};
  Bytes expected;
  for (int y = 0; y < kHeight; ++y) {
    raw.rows.emplace_back();
    for (int x = 0; x < kWidth; ++x) {
      // Calls go left to right because the cases append to the row, and the 1-bit case adds a byte
      // on each eighth pixel.
      const Color4B px = c.pixel(x, y, &raw.rows.back());
      expected.insert(expected.end(), {px.r, px.g, px.b, px.a});
    }
  }
  const Bytes file = WriteRawPng(raw);
  ASSERT_FALSE(file.empty());
  LogCapture log;
  auto image = DecodePng(file, "case.png");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, kWidth);
  EXPECT_EQ(image->height, kHeight);
  EXPECT_EQ(image->rgba, expected);
  EXPECT_TRUE(log.lines().empty());
}

// Case names become part of the test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ColourTypes, PngDecodeTest, ::testing::ValuesIn(kPngCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

Image Gradient(int w, int h) {
  Image image{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Red grows from 0 to 255 left to right and green top to bottom. The divisions need both
      // sides to be at least 2. Alpha varies too and wraps at 256, as at x = 63, y = 0, where 441
      // becomes 185.
      image.rgba.insert(image.rgba.end(), {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)),
                                           uint8_t(128 + (x - y) / 2), uint8_t(x * 7 + y)});
    }
  }
  return image;
}

TEST(ImageEncodeTest, PngAndPvrRoundTripPixelExact) {
  const Image source = Gradient(13, 9);
  // Both formats are lossless, and the name passed below has no extension of either, so the
  // decoder has to recognise the format from the bytes.
  for (const Bytes& file : {EncodePng(source), EncodePvrRgba8888(source)}) {
    auto back = DecodeImage(file, "round.trip");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, source.width);
    EXPECT_EQ(back->height, source.height);
    EXPECT_EQ(back->rgba, source.rgba);
  }
}

TEST(ImageEncodeTest, JpegRoundTripIsCloseAndOpaque) {
  const Image source = Gradient(32, 24);
  const Bytes file = EncodeJpeg(source, 95);
  auto back = DecodeImage(file, "photo.jpg");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, 32);
  ASSERT_EQ(back->height, 24);
  int worst = 0;
  for (size_t i = 0; i < source.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c)
      worst = std::max(worst, std::abs(source.rgba[i + c] - back->rgba[i + c]));
    EXPECT_EQ(back->rgba[i + 3], 255) << "alpha is dropped, so the result is opaque";
  }
  EXPECT_LE(worst, 12);
  // The top row is the red-less, green-less corner: a flipped picture fails here.
  EXPECT_LT(back->rgba[1], 20);
}

// Rows handed over bottom first (as GL reads them) encode to the very bytes
// of the upright picture, and the alpha byte never reaches the colours.
TEST(ImageEncodeTest, JpegFromBottomFirstRgbaRowsMatchesTheUprightPicture) {
  const Image upright = Gradient(37, 21);
  Image flipped = upright;
  const size_t row = size_t{37} * 4;
  for (size_t y = 0; y < 21; ++y) {
    std::copy_n(&upright.rgba[(20 - y) * row], row, &flipped.rgba[y * row]);
  }
  const Bytes expected = EncodeJpeg(upright, 90);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(EncodeJpegRgba(flipped.rgba.data(), 37, 21, true, 90), expected);
  EXPECT_EQ(EncodeJpegRgba(upright.rgba.data(), 37, 21, false, 90), expected);
  Image other_alpha = upright;
  // Flipping bits with a non-zero mask changes the alpha of each pixel, so equal files show that
  // alpha has no influence.
  for (size_t i = 3; i < other_alpha.rgba.size(); i += 4) other_alpha.rgba[i] ^= 0x5a;
  EXPECT_EQ(EncodeJpeg(other_alpha, 90), expected);

  LogCapture log;
  EXPECT_TRUE(EncodeJpegRgba(nullptr, 4, 4, true).empty());
  EXPECT_TRUE(EncodeJpegRgba(upright.rgba.data(), 0, 4, true).empty());
  // The buffer holds far fewer rows than claimed, so the size has to be refused before pixels are
  // read.
  EXPECT_TRUE(EncodeJpegRgba(upright.rgba.data(), 4, kMaxImageSide + 1, true).empty());
  EXPECT_EQ(log.lines().size(), 3u);
}

TEST(ImageEncodeTest, EncodersRefuseInconsistentImages) {
  // A zero side, 15 bytes where 2x2 pixels need 16, and a side one past the limit.
  const Image cases[] = {{0, 4, {}}, {2, 2, Bytes(15)}, {kMaxImageSide + 1, 1, {}}};
  for (const Image& bad : cases) {
    LogCapture log;
    EXPECT_TRUE(EncodePng(bad).empty());
    EXPECT_TRUE(EncodeJpeg(bad).empty());
    EXPECT_TRUE(EncodePvrRgba8888(bad).empty());
    EXPECT_EQ(log.lines().size(), 3u);
  }
  LogCapture log;
  EXPECT_TRUE(EncodeJpeg(Gradient(4, 4), 0).empty());
  EXPECT_EQ(log.lines().size(), 1u);
}

// --- PVR v3 pixel formats ---

Bytes PvrFile(const char channels[4], std::array<uint8_t, 4> bits, uint32_t w, uint32_t h,
              const Bytes& pixels, uint32_t flags = 0, const Bytes& metadata = {}) {
  Bytes out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  u32(0x03525650);
  u32(flags);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(channels[i]));
  out.insert(out.end(), bits.begin(), bits.end());
  u32(0);  // colour space
  u32(0);  // channel type
  // Height precedes width in the header. The four ones that follow are depth, surfaces, faces and
  // mip levels.
  u32(h);
  u32(w);
  u32(1);
  u32(1);
  u32(1);
  u32(1);
  // This size sits at byte 48 and ends the 52-byte header; the pixels start after that many bytes
  // of metadata.
  u32(static_cast<uint32_t>(metadata.size()));
  out.insert(out.end(), metadata.begin(), metadata.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

struct PvrCase {
  const char* name;
  char channels[4];
  std::array<uint8_t, 4> bits;
  Bytes pixels;    // two pixels, stored
  Bytes expected;  // the same two pixels as RGBA
};

// Narrow channels stretch to the full 0 to 255 range: a 4-bit 0xA becomes 10 * 17 = 170, and a
// 5-bit 16 becomes 16 * 255 / 31, rounded to 132. A missing alpha reads as 255, and alpha-only
// pixels get white.
const PvrCase kPvrCases[] = {
    {"rgba8888",
     {'r', 'g', 'b', 'a'},
     {8, 8, 8, 8},
     {1, 2, 3, 4, 250, 251, 252, 253},
     {1, 2, 3, 4, 250, 251, 252, 253}},
    {"rgb888",
     {'r', 'g', 'b', 0},
     {8, 8, 8, 0},
     {10, 20, 30, 40, 50, 60},
     {10, 20, 30, 255, 40, 50, 60, 255}},
    // Words 0xF0A5 and 0x1234, little-endian; red in the top nibble.
    {"rgba4444",
     {'r', 'g', 'b', 'a'},
     {4, 4, 4, 4},
     {0xA5, 0xF0, 0x34, 0x12},
     {255, 0, 170, 85, 17, 34, 51, 68}},
    // 0xF821: r=31 g=0 b=16 a=1; 0x07C0: g=31, a=0.
    {"rgba5551",
     {'r', 'g', 'b', 'a'},
     {5, 5, 5, 1},
     {0x21, 0xF8, 0xC0, 0x07},
     {255, 0, 132, 255, 0, 255, 0, 0}},
    {"rgb565",
     {'r', 'g', 'b', 0},
     {5, 6, 5, 0},
     {0x00, 0xF8, 0xE0, 0x07},
     {255, 0, 0, 255, 0, 255, 0, 255}},
    {"a8", {'a', 0, 0, 0}, {8, 0, 0, 0}, {77, 0}, {255, 255, 255, 77, 255, 255, 255, 0}},
    {"l8", {'l', 0, 0, 0}, {8, 0, 0, 0}, {77, 200}, {77, 77, 77, 255, 200, 200, 200, 255}},
    {"la88", {'l', 'a', 0, 0}, {8, 8, 0, 0}, {50, 60, 70, 80}, {50, 50, 50, 60, 70, 70, 70, 80}},
};

class PvrDecodeTest : public ::testing::TestWithParam<PvrCase> {};

TEST_P(PvrDecodeTest, WidensEachFormatToRgba) {
  const PvrCase& c = GetParam();
  // Metadata must be skipped, not read as pixels.
  const Bytes file = PvrFile(c.channels, c.bits, 2, 1, c.pixels, 0, Bytes(12, 0xEE));
  auto image = DecodePvr(file, "sheet.pvr");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(image->rgba, c.expected);
}

INSTANTIATE_TEST_SUITE_P(PixelFormats, PvrDecodeTest, ::testing::ValuesIn(kPvrCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Dividing by alpha restores the colour: 64 * 255 / 128 = 127.5 gives 128 and 32 * 255 / 128 =
// 63.75 gives 64. Alpha itself stays 128.
TEST(PvrDecodeTest, PremultipliedFlagGivesStraightAlpha) {
  const Bytes file = PvrFile("rgba", {8, 8, 8, 8}, 1, 1, {64, 32, 0, 128}, 0x02);
  auto image = DecodePvr(file, "premultiplied.pvr");
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->rgba, (Bytes{128, 64, 0, 128}));
}

// --- Bad input: one line naming the file, nothing returned ---

uint32_t Crc(const uint8_t* p, size_t n) {
  return static_cast<uint32_t>(crc32(0, p, static_cast<uInt>(n)));
}

// Rewrites the IHDR size of a PNG and fixes its checksum, so only the size is wrong.
Bytes PngWithSize(Bytes file, uint32_t w, uint32_t h) {
  auto put = [&file](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  // Width and height follow the 8-byte signature, the chunk length and the type, so they start at
  // byte 16. The checksum at 29 covers 17 bytes from 12, the type and 13 data bytes, and is
  // computed after both sizes are in place.
  put(16, w);
  put(20, h);
  put(29, Crc(file.data() + 12, 17));
  return file;
}

Bytes JpegWithSize(Bytes file, uint16_t w, uint16_t h) {
  // Searches past the two-byte start marker for the baseline frame header, FF C0. Its two length
  // bytes and one precision byte put the height at offset 5 and the width at 7, high byte first.
  // The loop bound keeps offset 8 inside the file; without a match the bytes return unchanged.
  for (size_t i = 2; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = static_cast<uint8_t>(h >> 8);
      file[i + 6] = static_cast<uint8_t>(h);
      file[i + 7] = static_cast<uint8_t>(w >> 8);
      file[i + 8] = static_cast<uint8_t>(w);
      break;
    }
  }
  return file;
}

Bytes Truncated(Bytes file, size_t keep) {
  file.resize(keep);
  return file;
}

Bytes Flipped(Bytes file, size_t from, size_t count) {
  // XOR with a non-zero value alters each byte it touches, so the range is damaged whatever it
  // held.
  for (size_t i = from; i < from + count && i < file.size(); ++i) file[i] ^= 0x5A;
  return file;
}

struct BadImageCase {
  const char* name;
  std::function<Bytes()> make;
};

const Image kSmall = Gradient(16, 16);
const BadImageCase kBadImages[] = {
    {"png_truncated",
     [] {
       Bytes f = EncodePng(kSmall);
       return Truncated(f, f.size() / 2);
     }},
    {"png_corrupt_pixels",
     [] {
       Bytes f = EncodePng(kSmall);
       // A PNG's signature and IHDR end at byte 33, so the damage from 45 on leaves the declared
       // size intact.
       return Flipped(f, 45, 20);
     }},
    {"png_zero_width", [] { return PngWithSize(EncodePng(kSmall), 0, 16); }},
    {"png_too_wide", [] { return PngWithSize(EncodePng(kSmall), kMaxImageSide + 1, 16); }},
    {"png_huge_for_its_bytes", [] { return PngWithSize(EncodePng(kSmall), 16000, 16000); }},
    {"jpeg_truncated",
     [] {
       Bytes f = EncodeJpeg(kSmall);
       return Truncated(f, f.size() / 2);
     }},
    {"jpeg_zero_height", [] { return JpegWithSize(EncodeJpeg(kSmall), 16, 0); }},
    {"jpeg_too_large", [] { return JpegWithSize(EncodeJpeg(kSmall), 60000, 60000); }},
    {"jpeg_header_only",
     [] {
       return Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00};
     }},
    {"pvr_truncated_pixels",
     [] {
       Bytes f = EncodePvrRgba8888(kSmall);
       return Truncated(f, f.size() - 1);
     }},
    {"pvr_truncated_header", [] { return Truncated(EncodePvrRgba8888(kSmall), 40); }},
    {"pvr_zero_height",
     [] {
       return PvrFile("rgba", {8, 8, 8, 8}, 4, 0, {});
     }},
    {"pvr_absurd_size",
     [] {
       // Both sides are 2^32 - 1, so width * height * 4 does not fit in 64 bits, and a check on
       // the wrapped product alone could pass.
       return PvrFile("rgba", {8, 8, 8, 8}, 0xFFFFFFFF, 0xFFFFFFFF, Bytes(64));
     }},
    {"pvr_metadata_past_end",
     [] {
       Bytes f = EncodePvrRgba8888(kSmall);
       // Bytes 48 to 51 hold the metadata size, low byte first; with these two set it is at least
       // 0x7F0000FF, far more than the file holds.
       f[48] = 0xFF;
       f[51] = 0x7F;
       return f;
     }},
    {"pvr_compressed_format",
     [] {
       Bytes f = EncodePvrRgba8888(kSmall);
       // The pixel format fills bytes 8 to 15. When its upper half is zero, the lower half is the
       // number of a compressed format instead of channel letters.
       std::memset(&f[8], 0, 8);
       f[8] = 6;
       return f;
     }},
    {"pvr_float_channels",
     [] {
       Bytes f = EncodePvrRgba8888(kSmall);
       f[20] = 12;
       return f;
     }},
    {"unknown_format", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a'}; }},
};

class BadImageTest : public ::testing::TestWithParam<BadImageCase> {};

TEST_P(BadImageTest, LogsOneLineNamingTheFile) {
  const Bytes file = GetParam().make();
  // Starts after the input is built, so the line counted below comes from decoding alone.
  LogCapture log;
  EXPECT_FALSE(DecodeImage(file, "art/broken_picture.img").has_value());
  EXPECT_TRUE(log.OneLineNaming("art/broken_picture.img"))
      << (log.lines().empty() ? "no line" : log.lines()[0]);
}

INSTANTIATE_TEST_SUITE_P(Codecs, BadImageTest, ::testing::ValuesIn(kBadImages),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BadImageTest, DirectDecoderRefusesTheOtherFormats) {
  LogCapture log;
  EXPECT_FALSE(DecodePng(EncodeJpeg(kSmall), "a.png").has_value());
  EXPECT_FALSE(DecodeJpeg(EncodePng(kSmall), "b.jpg").has_value());
  EXPECT_FALSE(DecodePvr(EncodePng(kSmall), "c.pvr").has_value());
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_NE(log.lines()[2].find("c.pvr"), std::string::npos);
}

// --- Size limits: checked from the header, before any pixel is decoded ---

// A PNG declaring w x h whose file is `padding` bytes longer (an unknown
// ancillary chunk), so that its size alone does not give it away.
Bytes PaddedPngWithSize(uint32_t w, uint32_t h, size_t padding) {
  Bytes file = PngWithSize(EncodePng(kSmall), w, h);
  // Length, type and checksum take 4 bytes each around the padding. The length field counts the
  // padding alone, while the checksum covers type and padding.
  Bytes chunk(12 + padding, 0);
  const uint32_t length = static_cast<uint32_t>(padding);
  for (int i = 0; i < 4; ++i) chunk[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
  // The lower-case first letter marks the chunk as ancillary, so a decoder may skip it without
  // knowing it.
  std::memcpy(chunk.data() + 4, "zkPd", 4);
  const uint32_t crc = Crc(chunk.data() + 4, 4 + padding);
  for (int i = 0; i < 4; ++i) chunk[8 + padding + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  file.insert(file.begin() + 33, chunk.begin(), chunk.end());  // after IHDR
  return file;
}

struct OversizeCase {
  const char* name;
  std::function<Bytes()> make;
  ImageSizeLimit limit;
};

// The size limits are a longest side and a pixel budget. A 40x40 picture stays far below a side of
// 16384 but its 1600 pixels exceed a budget of 1000, while 64 pixels across breaks a side limit of
// 32.
const OversizeCase kOversize[] = {
    // 1 GiB of pixels from a 1 MB file: within the absolute side limit, past the budget.
    {"png_16384_square_in_1mb", [] { return PaddedPngWithSize(16384, 16384, 1 << 20); }, {}},
    {"jpeg_16000_square", [] { return JpegWithSize(EncodeJpeg(kSmall), 16000, 16000); }, {}},
    {"pvr_16384_square",
     [] {
       // Declares 16384 * 16384 bytes of alpha but carries 64, so the size has to be judged before
       // the missing pixels are noticed.
       return PvrFile("a\0\0\0", {8, 0, 0, 0}, 16384, 16384, Bytes(64));
     },
     {}},
    {"png_wider_than_the_device", [] { return EncodePng(Gradient(64, 8)); }, {32, kMaxImagePixels}},
    {"jpeg_taller_than_the_device",
     [] { return EncodeJpeg(Gradient(8, 64)); },
     {32, kMaxImagePixels}},
    {"pvr_wider_than_the_device",
     [] { return EncodePvrRgba8888(Gradient(64, 8)); },
     {32, kMaxImagePixels}},
    {"png_over_a_pixel_budget", [] { return EncodePng(Gradient(40, 40)); }, {16384, 1000}},
};

class OversizeImageTest : public ::testing::TestWithParam<OversizeCase> {};

TEST_P(OversizeImageTest, IsRefusedWithOneLineNamingTheFile) {
  const Bytes file = GetParam().make();
  LogCapture log;
  EXPECT_FALSE(DecodeImage(file, "art/huge_picture.img", GetParam().limit).has_value());
  ASSERT_TRUE(log.OneLineNaming("art/huge_picture.img"))
      << (log.lines().empty() ? "no line" : log.lines()[0]);
  // Checks the reason as well, since a complaint about missing data would also be one line naming
  // the file.
  EXPECT_NE(log.lines()[0].find("Picture too large"), std::string::npos) << log.lines()[0];
}

INSTANTIATE_TEST_SUITE_P(Codecs, OversizeImageTest, ::testing::ValuesIn(kOversize),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(OversizeImageTest, PicturesAtTheLimitDecode) {
  // 32x16 meets both bounds exactly, with 512 pixels; the JPEG stands upright so that its height
  // reaches the side limit.
  const ImageSizeLimit limit{32, uint64_t{32} * 16};
  LogCapture log;
  EXPECT_TRUE(DecodePng(EncodePng(Gradient(32, 16)), "a.png", limit).has_value());
  EXPECT_TRUE(DecodeJpeg(EncodeJpeg(Gradient(16, 32)), "b.jpg", limit).has_value());
  EXPECT_TRUE(DecodePvr(EncodePvrRgba8888(Gradient(32, 16)), "c.pvr", limit).has_value());
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

// The render layer sets the device's texture size; decoding follows it.
TEST(OversizeImageTest, DefaultLimitFollowsTheMaximumTextureSide) {
  const Bytes wide = EncodePng(Gradient(64, 8));
  LogCapture log;
  // This value outlives the test, so the test has to end on a setting that suits others relying on
  // the default limit.
  SetMaxTextureSide(32);
  EXPECT_EQ(CurrentImageSizeLimit().max_side, 32);
  EXPECT_FALSE(DecodeImage(wide, "wide.png").has_value());
  SetMaxTextureSide(1 << 20);  // never beyond the absolute limit
  EXPECT_EQ(CurrentImageSizeLimit().max_side, kMaxImageSide);
  SetMaxTextureSide(0);  // no GL
  EXPECT_EQ(CurrentImageSizeLimit().max_side, kMaxImageSide);
  EXPECT_EQ(CurrentImageSizeLimit().max_pixels, kMaxImagePixels);
  EXPECT_TRUE(DecodeImage(wide, "wide.png").has_value());
  // One line in total: the refusal at 32 logged it, and the later decode added none.
  EXPECT_TRUE(log.OneLineNaming("wide.png"));
}

}  // namespace
}  // namespace zk::formats
