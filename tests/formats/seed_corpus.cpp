/*
 * Builds the fuzz targets' starting inputs in memory, as a list of corpus name, file name and
 * bytes. Images come from a fixed pixel pattern and property lists from value trees passed through
 * WritePlist, so the data depends on no outside input. Sheet inputs are stored unsealed behind a
 * leading mode byte.
 */
#include "tests/formats/seed_corpus.h"

#include <zlib.h>

#include "engine/formats/image.h"
#include "engine/formats/plist.h"
#include "engine/formats/sprite_sheet.h"
#include "tests/formats/plist_values.h"

namespace zk::formats::testing {
namespace {

// Each channel uses its own multiplier and wraps at 256, so the channels rarely agree. Pixel 5,
// for instance, is 145, 35, 250 and 9, the last being 265 - 256.
Image Pattern(int w, int h) {
  Image image{w, h, {}};
  for (int i = 0; i < w * h; ++i) {
    image.rgba.insert(image.rgba.end(),
                      {uint8_t(i * 29), uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 53)});
  }
  return image;
}

std::vector<uint8_t> Text(const std::string& s) {
  return {s.begin(), s.end()};
}

// Inputs of the sheet-container fuzz target (see SealFuzzInput): the inside
// of a sheet (mode 0: declared length, then the zlib stream) or its PVR bytes
// (mode 1).
std::vector<uint8_t> SheetInside(const std::vector<uint8_t>& pvr) {
  // compress2 takes the buffer's capacity in size and replaces it with the length actually
  // written, which is why the vector starts at the worst case and is cut down afterwards.
  uLongf size = compressBound(static_cast<uLong>(pvr.size()));
  std::vector<uint8_t> out(1 + 8 + size);
  out[0] = 0;
  // Stores the length low byte first in bytes 1 to 8: 300 becomes 2C 01 followed by six zeros. The
  // widening to 64 bits keeps the shift by 56 defined where size_t is narrower.
  for (size_t i = 0; i < 8; ++i) out[1 + i] = static_cast<uint8_t>(uint64_t{pvr.size()} >> (8 * i));
  compress2(out.data() + 9, &size, pvr.data(), static_cast<uLong>(pvr.size()), Z_BEST_COMPRESSION);
  out.resize(9 + size);
  return out;
}

std::vector<uint8_t> SheetPvr(const std::vector<uint8_t>& pvr) {
  std::vector<uint8_t> out{1};
  out.insert(out.end(), pvr.begin(), pvr.end());
  return out;
}

using testing::V;

}  // namespace

// The corpus and file names also steer the seed test, which picks the decoder from them, so a
// renamed or added entry has to match its branches.
std::vector<SeedFile> MakeSeedCorpus() {
  std::vector<SeedFile> seeds;
  const Image small = Pattern(5, 3);
  seeds.push_back({"image_decode", "rgba.png", EncodePng(small)});
  seeds.push_back({"image_decode", "photo.jpg", EncodeJpeg(Pattern(9, 9), 80)});
  seeds.push_back({"image_decode", "rgba8888.pvr", EncodePvrRgba8888(small)});

  seeds.push_back({"sheet_container", "small.inside", SheetInside(EncodePvrRgba8888(small))});
  seeds.push_back(
      {"sheet_container", "square.inside", SheetInside(EncodePvrRgba8888(Pattern(4, 4)))});
  seeds.push_back({"sheet_container", "small.pvr", SheetPvr(EncodePvrRgba8888(small))});

  SheetIndex index;
  index.texture_file = "sheet.pvr.ccz";
  index.texture_size = Size(64, 32);
  index.frames.push_back({"a.png", Rect(0, 0, 10, 12), Vec2(1, -1), false, Size(12, 14)});
  index.frames.push_back({"b.png", Rect(20, 0, 8, 30), Vec2(0, 0), true, Size(8, 30)});
  seeds.push_back({"plist", "sheet.plist", Text(WritePlist(MakeSheetIndexPlist(index)))});

  // Has the three keys the particle reader insists on, and mixes integer, real, string and boolean
  // values. Without emissionRate, the rate has to be derived as 50 / 1.25 = 40.
  PlistDict particle;
  particle["maxParticles"] = V(int64_t{50});
  particle["particleLifespan"] = V(1.25);
  particle["emitterType"] = V(int64_t{0});
  particle["angle"] = V(std::string("90"));
  particle["speed"] = V(40.0);
  particle["gravityy"] = V(-10.0);
  particle["startColorRed"] = V(0.5);
  particle["textureFileName"] = V(std::string("dot.png"));
  particle["rotationIsDir"] = V(true);
  seeds.push_back({"plist", "particle.plist", Text(WritePlist(V(particle)))});

  PlistDict misc;
  misc["data"] = V(PlistValue::Data{1, 2, 3, 4, 5});
  misc["list"] = V(PlistArray{V(false), V(int64_t{-3}), V(std::string("x&y"))});
  seeds.push_back({"plist", "types.plist", Text(WritePlist(V(misc)))});

  // Nested to the reader's depth limit, so that a mutation crosses it.
  PlistValue nested = V(std::string("leaf"));
  // Builds from the inside out: each pass wraps the previous value in a one-element array, leaving
  // the string under 128 arrays.
  for (int i = 0; i < 128; ++i) nested = V(PlistArray{std::move(nested)});
  seeds.push_back({"plist", "nested.plist", Text(WritePlist(nested))});
  return seeds;
}

}  // namespace zk::formats::testing
