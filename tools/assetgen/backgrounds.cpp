// Backgrounds: soft sky gradients with hills, clouds and sparkles, one palette
// per item, at the 768 x 1024 design size.
#include <cmath>

#include "Classes/AssetCatalogue.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/generators.h"

namespace assetgen {

// Paints back to front with y growing downwards: sky, hills, clouds, sparkles. The item number
// shifts the hues and the sparkles' x positions, while hills and clouds keep their shape.
void DrawBackground(cairo_t* cr, int item, int width, int height) {
  const Rgb top = Hsv(200 + item * 47.0, 0.35, 1.0), bottom = Hsv(320 + item * 31.0, 0.3, 1.0);
  cairo_rectangle(cr, 0, 0, width, height);
  FillSoft(cr, top, bottom, 0, height);
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {  // hills
    // Later hills start lower and are darker, so they overlap the earlier ones as nearer ground:
    // at height 1024 they start near y 737, 819 and 901.
    const double y = height * (0.72 + 0.08 * i);
    cairo_move_to(cr, 0, height);
    cairo_line_to(cr, 0, y);
    cairo_curve_to(cr, width * 0.3, y - 90 + i * 20, width * 0.7, y + 60, width, y - 40);
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
    SetColour(cr, Hsv(100 + item * 23.0 + i * 15, 0.35, 0.9 - 0.08 * i));
    cairo_fill(cr);
  }
  for (int i = 0; i < 4; ++i) {  // clouds
    const double cx = width * (0.15 + 0.25 * i), cy = height * (0.12 + 0.08 * (i % 2));
    // The three overlapping ellipses are filled as one path, so the 0.85 opacity does not build up
    // where they meet.
    for (int k = 0; k < 3; ++k) EllipsePath(cr, cx + k * 30 - 30, cy + (k % 2) * 10, 40, 28);
    SetColour(cr, kWhite, 0.85);
    cairo_fill(cr);
  }
  for (int i = 0; i < 18; ++i) {
    // fmod wraps the steps back into the picture: for item 1 and i = 6, 822 + 53 = 875 becomes x
    // 107 at width 768.
    const double x = std::fmod(i * 137.0 + item * 53.0, width),
                 y = std::fmod(i * 251.0, height * 0.6);
    Sparkle(cr, x, y, 6 + i % 4 * 3, kWhite, 0.7);
  }
}

void AddBackgroundTasks(std::vector<Task>& tasks) {
  for (int n = 1; n <= catalogue::kBackgroundCount; ++n) {
    // n is captured by value because the task outlives this pass of the loop.
    tasks.push_back({"backgrounds", [n](AssetStore& store) {
                       Canvas canvas(catalogue::kDesignWidth, catalogue::kDesignHeight);
                       DrawBackground(canvas.cr(), n, canvas.width(), canvas.height());
                       store.AddPicture(catalogue::FormatPattern(catalogue::kBackgroundPattern, n),
                                        canvas.ToImage());
                     }});
  }
  tasks.push_back({"backgrounds", [](AssetStore& store) {
                     Canvas canvas(catalogue::kDesignWidth, catalogue::kDesignHeight);
                     // Uses the same painter with the fixed item number 16.
                     DrawBackground(canvas.cr(), 16, canvas.width(), canvas.height());
                     store.AddPicture(catalogue::kModeSelectBackground, canvas.ToImage());
                   }});
}

}  // namespace assetgen
