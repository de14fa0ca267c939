/*
 * Turns UTF-8 text into a white RGBA picture whose alpha holds the glyphs. RasterizeText sizes the
 * shared face, decodes the bytes, splits them into lines, measures these to find the box, then
 * renders glyph by glyph into it through Blit. The lock is taken before the face is fetched and
 * held to the end, because requests for one file share the face's size and glyph slot. Horizontal
 * measures stay in 26.6 fixed point, 64 units to a pixel, until a glyph is placed.
 */
#include "engine/text/text_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/log.h"

namespace zk {
namespace {

// Sides above this are clipped: the texture would be refused anyway.
constexpr int kMaxSide = 4096;
constexpr float kMaxFontSize = 1024;

// One FreeType library and one face per file for the process. Faces are
// resized per request, so every use holds the lock.
class FontLibrary {
 public:
  static FontLibrary& Get() {
    static FontLibrary library;
    return library;
  }
  std::mutex& Mutex() { return mutex_; }

  FT_Face Face(const std::string& file) {
    if (auto it = faces_.find(file); it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (!library_ || FT_New_Face(library_, file.c_str(), 0, &face) != 0) face = nullptr;
    // A file that failed stays failed: logged once, not retried every frame.
    faces_.emplace(file, face);
    return face;
  }

 private:
  FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FontLibrary() {
    // Faces belong to the library, so they are closed before it.
    for (auto& [file, face] : faces_) {
      if (face) FT_Done_Face(face);
    }
    if (library_) FT_Done_FreeType(library_);
  }
  std::mutex mutex_;
  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face> faces_;
};

// Malformed sequences become U+FFFD, one per bad byte.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many bytes follow, with -1 for one that cannot start a sequence. For
    // C3 A9, C3 gives 1 and the bits 3; A9 adds 0x29, so the result is (3 << 6) | 0x29 = 0xE9.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xe  ? 2
                : (b >> 3) == 0x1e ? 3
                                   : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
    // A sequence cut off by the end of the text fails here, before the loop could read past it.
    bool ok = extra >= 0 && i + extra < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(text[i + k]);
      ok = (c & 0xc0) == 0x80;
      cp = (cp << 6) | (c & 0x3f);
    }
    if (ok && extra > 0) {
      // The smallest value each length may carry rejects overlong forms: C0 80 decodes to 0, below
      // 0x80, and so yields two U+FFFD. Surrogates and values above 0x10FFFF fail as well.
      static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
      ok = cp >= kMin[extra] && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
    }
    if (ok) {
      out.push_back(cp);
      i += static_cast<size_t>(extra) + 1;
    } else {
      out.push_back(0xfffd);
      ++i;
    }
  }
  return out;
}

// Measures and wraps lines for one face at its current size. The cached advances hold for that
// size only, so a Layout must not be used after the face is resized.
class Layout {
 public:
  explicit Layout(FT_Face face) : face_(face) {}

  // Advance in 26.6 units, kerning with the previous glyph included.
  long Advance(char32_t prev, char32_t cp) {
    FT_UInt glyph = FT_Get_Char_Index(face_, cp);
    long advance = 0;
    if (auto it = advances_.find(glyph); it != advances_.end()) {
      advance = it->second;
    } else if (FT_Load_Glyph(face_, glyph, FT_LOAD_DEFAULT) == 0) {
      advance = face_->glyph->advance.x;
      advances_.emplace(glyph, advance);
    }
    if (prev && FT_HAS_KERNING(face_)) {
      FT_Vector kern{0, 0};
      if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, prev), glyph, FT_KERNING_DEFAULT, &kern) ==
          0) {
        advance += kern.x;
      }
    }
    return advance;
  }

  long Width(const std::u32string& line) {
    long w = 0;
    char32_t prev = 0;
    for (char32_t cp : line) {
      w += Advance(prev, cp);
      prev = cp;
    }
    return w;
  }

  // Greedy wrap at spaces; a word wider than the box stays on its own line.
  std::vector<std::u32string> Wrap(const std::u32string& paragraph, long max_width) {
    std::vector<std::u32string> lines;
    std::u32string line;
    size_t i = 0;
    while (i < paragraph.size()) {
      size_t end = paragraph.find(U' ', i);
      if (end == std::u32string::npos) end = paragraph.size();
      std::u32string word = paragraph.substr(i, end - i);
      std::u32string candidate = line;
      if (!candidate.empty()) candidate += U' ';
      candidate += word;
      // An exact fit stays on the line. The test for an empty line lets a word that is too wide
      // through, so no blank line is put before it.
      if (!line.empty() && Width(candidate) > max_width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      i = end + 1;
    }
    // Pushed even when empty, so a blank paragraph still takes up one line.
    lines.push_back(line);
    return lines;
  }

 private:
  FT_Face face_;
  std::map<FT_UInt, long> advances_;
};

// Max of coverages: overlapping glyph edges never darken or saturate.
void Blit(const FT_Bitmap& bitmap, int left, int top, formats::Image& image) {
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    int y = top + static_cast<int>(row);
    if (y < 0 || y >= image.height) continue;
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      int x = left + static_cast<int>(col);
      if (x < 0 || x >= image.width) continue;
      uint8_t& alpha = image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
      alpha = std::max(alpha, src[col]);
    }
  }
}

}  // namespace

std::optional<RasterizedText> RasterizeText(const TextLayoutRequest& request) {
  FontLibrary& library = FontLibrary::Get();
  std::lock_guard<std::mutex> lock(library.Mutex());
  FT_Face face = library.Face(request.font_file);
  float size = std::clamp(request.size, 1.0f, kMaxFontSize);
  // At 72 dpi a point is a pixel, so size 12 is passed as 12 * 64 = 768. It is set on each request
  // because the face may still have another request's size.
  if (!face ||
      FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) {
    LogError("Label: cannot use font file \"%s\"", request.font_file.c_str());
    return std::nullopt;
  }

  RasterizedText out;
  const FT_Size_Metrics& metrics = face->size->metrics;
  out.ascender = static_cast<int>(std::ceil(metrics.ascender / 64.0));
  int descender = static_cast<int>(std::floor(metrics.descender / 64.0));
  // Rounding outwards can exceed the font's own height: ascender 14.2, descender -3.5 and height
  // 18 give 15, -4 and max(18, 19) = 19.
  out.line_height =
      std::max(static_cast<int>(std::ceil(metrics.height / 64.0)), out.ascender - descender);

  Layout layout(face);
  auto wrap_width = static_cast<long>(std::floor(request.dimensions.width * 64));
  std::vector<std::u32string> lines;
  std::u32string paragraph;
  std::vector<char32_t> cps = DecodeUtf8(request.text);
  // The extra newline flushes the last paragraph through the loop. Text that itself ends in a
  // newline therefore gets a blank last line.
  cps.push_back(U'\n');
  for (char32_t cp : cps) {
    if (cp != U'\n') {
      paragraph.push_back(cp);
      continue;
    }
    if (wrap_width > 0) {
      for (auto& line : layout.Wrap(paragraph, wrap_width)) lines.push_back(std::move(line));
    } else {
      lines.push_back(paragraph);
    }
    paragraph.clear();
  }
  // Empty text has become one blank line through the extra newline; it is dropped so that a fitted
  // box has no height.
  if (request.text.empty()) lines.clear();
  out.line_count = static_cast<int>(lines.size());

  std::vector<long> widths;
  long widest = 0;
  for (const auto& line : lines) {
    widths.push_back(layout.Width(line));
    widest = std::max(widest, widths.back());
  }
  int text_height = out.line_count * out.line_height;
  // A fitted width rounds up to whole pixels: 641 units give (641 + 63) / 64 = 11, and 640 give
  // 10.
  int box_w = request.dimensions.width > 0 ? static_cast<int>(std::ceil(request.dimensions.width))
                                           : static_cast<int>((widest + 63) / 64);
  int box_h = request.dimensions.height > 0 ? static_cast<int>(std::ceil(request.dimensions.height))
                                            : text_height;
  box_w = std::min(box_w, kMaxSide);
  box_h = std::min(box_h, kMaxSide);
  out.box = {static_cast<float>(box_w), static_cast<float>(box_h)};
  if (box_w <= 0 || box_h <= 0) return out;

  out.image.width = box_w;
  out.image.height = box_h;
  out.image.rgba.assign(static_cast<size_t>(box_w) * box_h * 4, 255);
  for (size_t i = 3; i < out.image.rgba.size(); i += 4) out.image.rgba[i] = 0;

  int top = 0;
  // A box of 50 and text of 38 give a top of 6 when centred and 12 at the bottom. Text taller than
  // the box gives a negative top, and Blit drops the rows outside.
  if (request.v_align == TextVAlignment::kCenter) top = (box_h - text_height) / 2;
  if (request.v_align == TextVAlignment::kBottom) top = box_h - text_height;
  for (size_t li = 0; li < lines.size(); ++li) {
    long pen = 0;  // 26.6
    long free_space = static_cast<long>(box_w) * 64 - widths[li];
    if (request.h_align == TextHAlignment::kCenter) pen = free_space / 2;
    if (request.h_align == TextHAlignment::kRight) pen = free_space;
    int baseline = top + static_cast<int>(li) * out.line_height + out.ascender;
    char32_t prev = 0;
    for (char32_t cp : lines[li]) {
      long advance = layout.Advance(prev, cp);
      // Kerning moves the pen before the glyph is drawn, the plain advance after it: with 600
      // kerned and 640 plain, the pen goes -40, then +640. Both calls come before FT_Load_Char, as
      // Advance may load into the same glyph slot.
      long kern = advance - layout.Advance(0, cp);
      pen += kern;
      if (FT_Load_Char(face, cp, FT_LOAD_RENDER) == 0) {
        const FT_GlyphSlot g = face->glyph;
        int x = static_cast<int>(std::lround(pen / 64.0)) + g->bitmap_left;
        Blit(g->bitmap, x, baseline - g->bitmap_top, out.image);
      }
      pen += advance - kern;
      prev = cp;
    }
  }
  return out;
}

}  // namespace zk
