// Golden screenshots: shrinking a screenshot to its stored size, comparing it
// with the stored reference under a tolerance, the picture that shows where
// they differ, and a contact sheet of many screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/image.h"

namespace zk::golden {

using formats::Image;

// Averages each factor x factor block (a partial block at the right or
// bottom edge is dropped); the result is opaque.
Image Reduce(const Image& image, int factor);

struct Tolerance {
  int channel = 0;     // a pixel differs when one of R, G, B is off by more
  double share = 0.0;  // the share of differing pixels allowed, 0..1
};

struct Comparison {
  bool same_size = false;
  long differing = 0;  // pixels off by more than the channel tolerance
  long total = 0;
  int largest = 0;  // the largest channel difference seen
  bool passed = false;
  double Share() const { return total > 0 ? static_cast<double>(differing) / total : 1.0; }
};

Comparison Compare(const Image& actual, const Image& reference, const Tolerance& tolerance);

// Three panels side by side: the actual picture, the reference, and a map
// of the difference (the reference faded to grey, pixels beyond the
// tolerance in red, brighter the more they differ).
Image DiffPicture(const Image& actual, const Image& reference, const Tolerance& tolerance);

// Cells in rows of `columns`, each scaled (area average) to `cell_height`
// keeping its aspect ratio and centred in a cell as wide as the widest one,
// `gap` pixels apart on a light background; after every `group` columns
// (0: none) the gap is four times as wide.
Image Sheet(const std::vector<Image>& cells, int columns, int cell_height, int gap, int group = 0);

// An opaque RGB PNG at the highest compression: what the repository keeps.
std::vector<uint8_t> EncodeCompactPng(const Image& image);

}  // namespace zk::golden
