// zk_golden: the golden-screenshot tool.
//
//   zk_golden reduce FACTOR SHOT.png OUT.png
//       the stored form of a screenshot: averaged down by FACTOR, opaque RGB
//   zk_golden compare FACTOR CHANNEL SHARE SHOT.png REFERENCE.png DIFF.png
//       reduces the shot as above and compares it with the reference; a pixel
//       differs when a channel is off by more than CHANNEL (0..255), and at
//       most the share SHARE (0..1) of the pixels may differ. On failure the
//       difference picture (shot | reference | difference) goes to DIFF.png.
//   zk_golden sheet OUT.png CELL_HEIGHT COLUMNS GROUP PICTURE.png...
//       a contact sheet, row by row, a wider gap after every GROUP columns
//
// Exit status: 0 ok, 1 the comparison failed, 2 bad arguments or files.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/golden/golden_image.h"

namespace {

using zk::golden::Image;

std::optional<Image> Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zk_golden: cannot read %s\n", path.c_str());
    return std::nullopt;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  auto image = zk::formats::DecodePng(bytes, path);
  if (!image) std::fprintf(stderr, "zk_golden: %s is no PNG picture\n", path.c_str());
  return image;
}

bool Save(const Image& image, const std::string& path) {
  const std::vector<uint8_t> bytes = zk::golden::EncodeCompactPng(image);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (bytes.empty() || !out) {
    std::fprintf(stderr, "zk_golden: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool Number(const char* text, double low, double high, double* out) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || v < low || v > high) {
    std::fprintf(stderr, "zk_golden: bad number %s\n", text);
    return false;
  }
  *out = v;
  return true;
}

int Usage() {
  std::fputs(
      "usage: zk_golden reduce FACTOR SHOT.png OUT.png\n"
      "       zk_golden compare FACTOR CHANNEL SHARE SHOT.png REFERENCE.png DIFF.png\n"
      "       zk_golden sheet OUT.png CELL_HEIGHT COLUMNS GROUP PICTURE.png...\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "reduce" && argc == 5) {
    double factor = 0;
    if (!Number(argv[2], 1, 16, &factor)) return 2;
    const auto shot = Load(argv[3]);
    if (!shot) return 2;
    return Save(zk::golden::Reduce(*shot, static_cast<int>(factor)), argv[4]) ? 0 : 2;
  }
  if (command == "compare" && argc == 8) {
    double factor = 0, channel = 0, share = 0;
    if (!Number(argv[2], 1, 16, &factor) || !Number(argv[3], 0, 255, &channel) ||
        !Number(argv[4], 0, 1, &share)) {
      return 2;
    }
    const auto shot = Load(argv[5]);
    if (!shot) return 2;
    const auto reference = Load(argv[6]);
    if (!reference) {
      std::fprintf(stderr, "zk_golden: no reference for %s (scripts/update-goldens makes it)\n",
                   argv[5]);
      return 1;
    }
    const Image reduced = zk::golden::Reduce(*shot, static_cast<int>(factor));
    const zk::golden::Tolerance tolerance{static_cast<int>(channel), share};
    const auto result = zk::golden::Compare(reduced, *reference, tolerance);
    if (!result.same_size) {
      std::printf("%s: %dx%d after reduction, the reference %s is %dx%d: FAILED\n", argv[5],
                  reduced.width, reduced.height, argv[6], reference->width, reference->height);
    } else {
      std::printf(
          "%s: %.3f%% of the pixels differ by more than %d (at most %.3f%% may), the "
          "largest difference is %d: %s\n",
          argv[5], result.Share() * 100, tolerance.channel, share * 100, result.largest,
          result.passed ? "ok" : "FAILED");
    }
    if (result.passed) return 0;
    if (Save(zk::golden::DiffPicture(reduced, *reference, tolerance), argv[7])) {
      std::printf("  the difference picture: %s\n", argv[7]);
    }
    return 1;
  }
  if (command == "sheet" && argc >= 7) {
    double height = 0, columns = 0, group = 0;
    if (!Number(argv[3], 8, 4096, &height) || !Number(argv[4], 1, 64, &columns) ||
        !Number(argv[5], 0, 64, &group)) {
      return 2;
    }
    std::vector<Image> cells;
    for (int i = 6; i < argc; ++i) {
      auto image = Load(argv[i]);
      if (!image) return 2;
      cells.push_back(std::move(*image));
    }
    const Image sheet = zk::golden::Sheet(cells, static_cast<int>(columns),
                                          static_cast<int>(height), 8, static_cast<int>(group));
    return Save(sheet, argv[2]) ? 0 : 2;
  }
  return Usage();
}
