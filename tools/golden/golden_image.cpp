/*
 * Holds the pixel work behind golden screenshot tests, on 8-bit RGBA images stored row by row.
 * Reduce shrinks a capture, Compare judges it against a reference, and DiffPicture draws the
 * mismatch using the same channel measure and tolerance, so its red pixels are the ones Compare
 * counts when the sizes match. Sheet and EncodeCompactPng turn results into pictures for people
 * and files. Colour alone is compared; alpha plays no part.
 */
#include "tools/golden/golden_image.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

namespace zk::golden {
namespace {

Image Blank(int width, int height, uint8_t grey) {
  Image out;
  out.width = width;
  out.height = height;
  out.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, grey);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

// No bounds check: callers keep x and y inside the image.
const uint8_t* At(const Image& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                      static_cast<size_t>(x)) *
                     4];
}

uint8_t* At(Image& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                      static_cast<size_t>(x)) *
                     4];
}

int ChannelDifference(const uint8_t* a, const uint8_t* b) {
  int most = 0;
  // The widest gap of the three counts, not their sum: (10, 20, 30) against (12, 15, 30) gives 5.
  // Widening to int keeps the subtraction signed.
  for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int{a[c]} - int{b[c]}));
  return most;
}

void Paste(Image& into, const Image& from, int x0, int y0) {
  // Clips at the right and bottom only, so x0 and y0 must not be negative.
  for (int y = 0; y < from.height && y0 + y < into.height; ++y) {
    for (int x = 0; x < from.width && x0 + x < into.width; ++x) {
      std::copy_n(At(from, x, y), 4, At(into, x0 + x, y0 + y));
    }
  }
}

}  // namespace

Image Reduce(const Image& image, int factor) {
  if (factor <= 1) {
    Image out = image;
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return out;
  }
  // Integer division drops the partial blocks: 801 pixels by 2 give 400.
  Image out = Blank(image.width / factor, image.height / factor, 0);
  const int n = factor * factor;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t* p = At(image, x * factor + dx, y * factor + dy);
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      uint8_t* q = At(out, x, y);
      // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 3, where plain division
      // would give 2.
      for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

Comparison Compare(const Image& actual, const Image& reference, const Tolerance& tolerance) {
  Comparison result;
  // Two empty images do not count as equal, so a missing reference cannot pass. On this early
  // return passed stays false and Share() is 1.
  result.same_size =
      actual.width == reference.width && actual.height == reference.height && !reference.Empty();
  if (!result.same_size) return result;
  result.total = static_cast<long>(reference.width) * reference.height;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const int d = ChannelDifference(At(actual, x, y), At(reference, x, y));
      result.largest = std::max(result.largest, d);
      // A difference equal to the tolerance is still accepted, and so is a share equal to its
      // limit below: 0.001 of 800 x 600 allows 480 pixels.
      if (d > tolerance.channel) ++result.differing;
    }
  }
  result.passed = result.Share() <= tolerance.share;
  return result;
}

Image DiffPicture(const Image& actual, const Image& reference, const Tolerance& tolerance) {
  // The panels take the larger of each dimension, so images of different sizes fit; the uncovered
  // part of the first two stays white.
  const int w = std::max(actual.width, reference.width);
  const int h = std::max(actual.height, reference.height);
  Image out = Blank(w * 3, h, 255);
  Paste(out, actual, 0, 0);
  Paste(out, reference, w, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* q = At(out, 2 * w + x, y);
      const bool in_both =
          x < actual.width && y < actual.height && x < reference.width && y < reference.height;
      // This test has to come before the At calls below, which would index outside the smaller
      // image.
      if (!in_both) {
        q[0] = 255, q[1] = 0, q[2] = 255;  // outside one of them: magenta
        continue;
      }
      const uint8_t* r = At(reference, x, y);
      const int d = ChannelDifference(At(actual, x, y), r);
      if (d > tolerance.channel) {
        // Starts at 128 so that even a small difference shows, and saturates from a difference of
        // 127 on.
        q[0] = static_cast<uint8_t>(std::min(255, 128 + d)), q[1] = 0, q[2] = 0;
      } else {
        // Squeezes the reference into 160..255 (black gives 160, mid grey 128 gives 207), pale
        // enough for the red to stand out.
        const auto grey = static_cast<uint8_t>(160 + (r[0] + r[1] + r[2]) / 3 * 95 / 255);
        q[0] = q[1] = q[2] = grey;
      }
    }
  }
  return out;
}

Image Sheet(const std::vector<Image>& cells, int columns, int cell_height, int gap, int group) {
  if (cells.empty() || columns < 1) return {};
  int cell_width = 0;
  for (const Image& c : cells) {
    if (c.height > 0) cell_width = std::max(cell_width, c.width * cell_height / c.height);
  }
  // Counts the wide gaps between columns, with none after the last: 6 columns in groups of 2 have
  // 5 / 2 = 2.
  const int groups = group > 0 ? (columns - 1) / group : 0;
  const auto column_x = [&](int column) {
    // Each finished group adds three gaps to the normal one. With gap 4, cells 100 wide and groups
    // of 2, column 2 starts at 4 + 208 + 12 = 224.
    return gap + column * (cell_width + gap) + (group > 0 ? column / group * 3 * gap : 0);
  };
  // Rounds up so that a last, partly filled row gets its space: 7 cells in 3 columns need 3 rows.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  Image out = Blank(columns * (cell_width + gap) + gap + groups * 3 * gap,
                    rows * (cell_height + gap) + gap, 236);
  for (size_t i = 0; i < cells.size(); ++i) {
    const Image& c = cells[i];
    // An empty image leaves its place blank, so the cells after it keep their positions.
    if (c.Empty()) continue;
    const int w = std::max(1, c.width * cell_height / c.height);
    const int x0 =
        column_x(static_cast<int>(i % static_cast<size_t>(columns))) + (cell_width - w) / 2;
    const int y0 = gap + static_cast<int>(i / static_cast<size_t>(columns)) * (cell_height + gap);
    for (int y = 0; y < cell_height; ++y) {
      const int sy0 = y * c.height / cell_height;
      // Shrinking 10 rows to 4 averages rows 0-1, 2-4, 5-6 and 7-9, with no gap or overlap. When
      // enlarging, the range would be empty for some rows; the minimum of one repeats a source row
      // and keeps n above zero.
      const int sy1 = std::max(sy0 + 1, (y + 1) * c.height / cell_height);
      for (int x = 0; x < w; ++x) {
        const int sx0 = x * c.width / w;
        const int sx1 = std::max(sx0 + 1, (x + 1) * c.width / w);
        int sum[3] = {0, 0, 0};
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx) {
            const uint8_t* p = At(c, sx, sy);
            for (int k = 0; k < 3; ++k) sum[k] += p[k];
          }
        }
        const int n = (sy1 - sy0) * (sx1 - sx0);
        uint8_t* q = At(out, x0 + x, y0 + y);
        for (int k = 0; k < 3; ++k) q[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
        q[3] = 255;
      }
    }
  }
  return out;
}

std::vector<uint8_t> EncodeCompactPng(const Image& image) {
  std::vector<uint8_t> bytes;
  if (image.Empty()) return bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return bytes;
  }
  // Built before setjmp, so that a jump back from libpng does not bypass its construction and the
  // buffer is still freed.
  std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * 3);
  // libpng reports errors by jumping back here. The result is a fresh empty vector, because bytes
  // may already hold part of a file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep data, png_size_t size) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        // Encoded data arrives in pieces of varying size and is appended in order.
        out->insert(out->end(), data, data + size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  // Trying all row filters with the top zlib level costs encoding time but no quality, since PNG
  // is lossless.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Packs RGBA into RGB, dropping the alpha; one row buffer serves the whole image.
    const uint8_t* row = At(image, 0, y);
    for (int x = 0; x < image.width; ++x)
      std::copy_n(row + static_cast<size_t>(x) * 4, 3, &rgb[static_cast<size_t>(x) * 3]);
    png_write_row(png, rgb.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace zk::golden
