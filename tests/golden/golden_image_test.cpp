/*
 * Checks the helpers behind golden pictures: comparing a shot with its reference, shrinking a
 * picture, drawing the difference, storing it as PNG and laying out a sheet of cells. The tests
 * build flat opaque images with Filled, change single channels through Pixel, run one helper and
 * read the result back at positions worked out by hand. Images are RGBA bytes, row by row from the
 * top. No test needs a file on disk or state from another test.
 */
#include "tools/golden/golden_image.h"

#include <gtest/gtest.h>

namespace zk::golden {
namespace {

Image Filled(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Image image;
  image.width = w;
  image.height = h;
  for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
  return image;
}

// The offset counts whole rows first, four bytes to a pixel: (1, 1) in a picture 4 wide is byte
// 20. Nothing checks the range, and the pointer is valid only until the image's buffer is resized
// or replaced.
uint8_t* Pixel(Image& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

TEST(GoldenCompareTest, ChannelAndShareToleranceAreInclusiveLimits) {
  const Image reference = Filled(10, 10, 50, 50, 50);
  const struct {
    int changed_pixels;
    int by;
    bool passes;
  } kCases[] = {
      {0, 0, true},    {100, 6, true},  // every pixel off by the channel tolerance
      {1, 7, true},                     // one pixel in a hundred may differ
      {2, 7, false},   {1, 200, true},  // how far one pixel is off does not matter
      {100, 7, false},
  };
  for (const auto& c : kCases) {
    Image actual = reference;
    // Changes the green channel of the first pixels, row by row: i = 57 is x 7, y 5.
    for (int i = 0; i < c.changed_pixels; ++i) Pixel(actual, i % 10, i / 10)[1] += c.by;
    // A channel may be off by 6, and 0.01 of the 100 pixels, that is one, may be off by more.
    const Comparison result = Compare(actual, reference, {6, 0.01});
    EXPECT_TRUE(result.same_size);
    EXPECT_EQ(result.passed, c.passes) << c.changed_pixels << " pixels off by " << c.by;
    EXPECT_EQ(result.largest, c.by);
    // Only pixels beyond the channel tolerance count as differing, so 100 pixels off by 6 give 0,
    // while largest still reports 6.
    EXPECT_EQ(result.differing, c.by > 6 ? c.changed_pixels : 0);
  }
}

TEST(GoldenCompareTest, AlphaIsIgnoredAndASizeMismatchFails) {
  const Image reference = Filled(4, 4, 10, 20, 30);
  Image actual = reference;
  Pixel(actual, 1, 1)[3] = 0;
  EXPECT_TRUE(Compare(actual, reference, {0, 0}).passed);
  // These tolerances accept any colours, so the result can only come from the heights, 5 against
  // 4.
  const Comparison wrong = Compare(Filled(4, 5, 10, 20, 30), reference, {255, 1});
  EXPECT_FALSE(wrong.same_size);
  EXPECT_FALSE(wrong.passed);
  // Two empty images have the same size but still do not pass.
  EXPECT_FALSE(Compare(Image{}, Image{}, {255, 1}).passed);
}

TEST(GoldenReduceTest, AveragesBlocksRoundingToNearestAndDropsPartialOnes) {
  // At a factor of 2 a 5x3 picture gives 2x1: the fifth column and the third row fill no whole
  // block and are dropped.
  Image image = Filled(5, 3, 0, 0, 0);
  // The top-left 2x2 block: red 0, 1, 1, 1 -> 0.75 -> 1; green 255 x4.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      Pixel(image, x, y)[0] = (x + y) > 0 ? 1 : 0;
      Pixel(image, x, y)[1] = 255;
      Pixel(image, x, y)[3] = 0;
    }
  }
  const Image reduced = Reduce(image, 2);
  ASSERT_EQ(reduced.width, 2);
  ASSERT_EQ(reduced.height, 1);
  EXPECT_EQ(reduced.rgba[0], 1);
  EXPECT_EQ(reduced.rgba[1], 255);
  EXPECT_EQ(reduced.rgba[3], 255) << "stored pictures are opaque";
  // Red of the second block, which must stay untouched by the first.
  EXPECT_EQ(reduced.rgba[4], 0);
}

TEST(GoldenDiffPictureTest, ShowsShotReferenceAndTheDifferingPixelsInRed) {
  const Image reference = Filled(3, 2, 200, 200, 200);
  Image actual = reference;
  Pixel(actual, 2, 1)[2] = 0;
  Image diff = DiffPicture(actual, reference, {6, 0});
  // The three panels stand side by side, each 3 wide, so the changed pixel (2, 1) is found at x 2,
  // 5 and 8.
  ASSERT_EQ(diff.width, 9);
  ASSERT_EQ(diff.height, 2);
  EXPECT_EQ(Pixel(diff, 2, 1)[2], 0) << "the shot, first";
  EXPECT_EQ(Pixel(diff, 5, 1)[2], 200) << "the reference, second";
  const uint8_t* marked = Pixel(diff, 8, 1);
  EXPECT_EQ(marked[0], 255);
  EXPECT_EQ(marked[1], 0);
  const uint8_t* same = Pixel(diff, 6, 0);
  EXPECT_EQ(same[0], same[1]) << "an equal pixel is grey";
  EXPECT_EQ(same[1], same[2]);
}

TEST(GoldenStorageTest, CompactPngDecodesToTheSamePixels) {
  Image image = Filled(7, 5, 12, 34, 56);
  // One pixel of another colour, off the centre line of neither axis by chance alone, gives the
  // flat picture a detail that must survive the round trip.
  Pixel(image, 3, 2)[0] = 250;
  const std::vector<uint8_t> bytes = EncodeCompactPng(image);
  const auto decoded = formats::DecodePng(bytes, "compact.png");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 7);
  EXPECT_EQ(decoded->rgba, image.rgba);
}

TEST(GoldenSheetTest, CellsFillRowsAtOneHeightKeepingTheirShape) {
  const std::vector<Image> cells = {Filled(30, 40, 255, 0, 0), Filled(18, 32, 0, 255, 0),
                                    Filled(30, 40, 0, 0, 255)};
  // At height 20 the 30x40 cells become 15 wide and the 18x32 one about 11. It is centred in its
  // 15-wide column, which starts at x 19, so x 20 is still background.
  Image sheet = Sheet(cells, 2, 20, 2);
  // Cells as wide as the widest scaled one (15), two columns, two rows.
  EXPECT_EQ(sheet.width, 2 * (15 + 2) + 2);
  EXPECT_EQ(sheet.height, 2 * (20 + 2) + 2);
  EXPECT_EQ(Pixel(sheet, 2, 2)[0], 255);
  EXPECT_EQ(Pixel(sheet, 2 + 17 + 7, 2 + 10)[1], 255) << "the narrow cell, centred";
  EXPECT_EQ(Pixel(sheet, 2 + 17 + 1, 2 + 10)[1], 236) << "beside it the background";
  EXPECT_EQ(Pixel(sheet, 2, 2 + 22)[2], 255) << "the second row";

  // Groups of two: a gap four times as wide before the third column.
  Image grouped = Sheet(cells, 3, 20, 2, 2);
  // The extra 6 pushes the third column from x 36 to x 42, which the two pixels below check.
  EXPECT_EQ(grouped.width, 3 * (15 + 2) + 2 + 3 * 2);
  EXPECT_EQ(Pixel(grouped, 2 + 2 * 17, 2)[2], 236);
  EXPECT_EQ(Pixel(grouped, 2 + 2 * 17 + 6, 2)[2], 255);
}

}  // namespace
}  // namespace zk::golden
