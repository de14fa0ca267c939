// zk_app_icon: the Android app's launcher icon, drawn from the doll's own face
// (the title screen's look: hair style 1, lens 1, the first brows, lashes and lips):
//   zk_app_icon --out DIR
// writes DIR/res/mipmap-<density>/ic_launcher.png (the full icon for launchers
// before Android 8), ic_launcher_foreground.png (the adaptive icon's layer:
// 108 dp with the face inside the middle 66 dp every mask keeps),
// mipmap-anydpi-v26/ic_launcher.xml and values/ic_launcher_background.xml.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/image.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/face.h"

namespace {

namespace fs = std::filesystem;

struct Density {
  const char* name;
  double scale;  // pixels per dp
};
constexpr Density kDensities[] = {
    {"mdpi", 1}, {"hdpi", 1.5}, {"xhdpi", 2}, {"xxhdpi", 3}, {"xxxhdpi", 4}};
constexpr int kLegacyDp = 48;
constexpr int kAdaptiveDp = 108;
constexpr double kBackground[3] = {1.0, 0.80, 0.88};  // the title screen's pink
constexpr const char* kBackgroundHex = "#FFFFCCE0";

// The face with its hair fills a square of `side` pixels centred at (cx, cy),
// world units y up; the head and hair span about 190 head units.
void DrawIconFace(cairo_t* cr, double cx, double cy, double side) {
  const assetgen::FaceGeom g{cx, cy + side * 0.02, side / 190.0};
  assetgen::DrawHairBack(cr, g, 1);
  assetgen::DrawHead(cr, g);
  assetgen::DrawEyes(cr, g);
  assetgen::DrawLens(cr, g, 1);
  assetgen::DrawLashesOpen(cr, g, 1, 1);
  assetgen::DrawEyebrows(cr, g, 1);
  assetgen::DrawLips(cr, g, 1);
  assetgen::DrawEyeShine(cr, g);
  assetgen::DrawHairFront(cr, g, 1);
}

zk::formats::Image LegacyIcon(int px) {
  assetgen::Canvas canvas(px, px);
  canvas.UseWorldFrame(0, 0);
  cairo_t* cr = canvas.cr();
  const double margin = px * 0.04;
  assetgen::RoundedRect(cr, margin, margin, px - 2 * margin, px - 2 * margin, px * 0.18);
  cairo_set_source_rgb(cr, kBackground[0], kBackground[1], kBackground[2]);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  DrawIconFace(cr, px / 2.0, px / 2.0, px * 0.86);
  return canvas.ToImage();
}

zk::formats::Image AdaptiveForeground(int px) {
  assetgen::Canvas canvas(px, px);
  canvas.UseWorldFrame(0, 0);
  DrawIconFace(canvas.cr(), px / 2.0, px / 2.0, px * 66.0 / kAdaptiveDp);
  return canvas.ToImage();
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "zk_app_icon: cannot write %s\n", path.c_str());
  return static_cast<bool>(out);
}

bool WritePng(const fs::path& path, const zk::formats::Image& image) {
  const std::vector<uint8_t> png = zk::formats::EncodePng(image);
  return !png.empty() && WriteBytes(path, std::string(png.begin(), png.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: zk_app_icon --out DIR\n");
    return 2;
  }
  const fs::path res = fs::path(argv[2]) / "res";
  bool ok = true;
  for (const Density& d : kDensities) {
    const fs::path dir = res / (std::string("mipmap-") + d.name);
    ok = WritePng(dir / "ic_launcher.png", LegacyIcon(static_cast<int>(kLegacyDp * d.scale))) && ok;
    ok = WritePng(dir / "ic_launcher_foreground.png",
                  AdaptiveForeground(static_cast<int>(kAdaptiveDp * d.scale))) &&
         ok;
  }
  ok = WriteBytes(res / "mipmap-anydpi-v26" / "ic_launcher.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                  "<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">\n"
                  "  <background android:drawable=\"@color/ic_launcher_background\" />\n"
                  "  <foreground android:drawable=\"@mipmap/ic_launcher_foreground\" />\n"
                  "</adaptive-icon>\n") &&
       ok;
  ok = WriteBytes(res / "values" / "ic_launcher_background.xml",
                  std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n"
                              "  <color name=\"ic_launcher_background\">") +
                      kBackgroundHex + "</color>\n</resources>\n") &&
       ok;
  cairo_debug_reset_static_data();
  return ok ? 0 : 1;
}
