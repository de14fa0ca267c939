// A text node drawn with a system font: the text is rasterised into a
// texture of white coverage and tinted by the node's colour.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/formats/image.h"
#include "engine/text/text_alignment.h"

namespace zk {

class Texture;

class Label : public Node {
 public:
  // Anchored at its centre. `dimensions` 0 fits the box to the text. A font
  // name unknown to the system falls back to its default font (logged once).
  static Label* CreateWithSystemFont(const std::string& text, const std::string& font_name,
                                     float font_size, Size dimensions = {},
                                     TextHAlignment h_align = TextHAlignment::kLeft,
                                     TextVAlignment v_align = TextVAlignment::kTop);

  const char* TypeName() const override { return "Label"; }

  // Changes re-rasterise at once (the content size follows) only when they
  // change something; the texture is uploaded at the next draw.
  void SetString(const std::string& text);
  const std::string& GetString() const { return text_; }
  void SetSystemFontName(const std::string& font_name);
  const std::string& GetSystemFontName() const { return font_name_; }
  void SetSystemFontSize(float size);
  float GetSystemFontSize() const { return font_size_; }
  void SetDimensions(Size dimensions);
  Size GetDimensions() const { return dimensions_; }
  void SetAlignment(TextHAlignment h_align, TextVAlignment v_align);
  TextHAlignment GetHorizontalAlignment() const { return h_align_; }
  TextVAlignment GetVerticalAlignment() const { return v_align_; }

  // The text colour is the node's colour; its alpha scales the opacity.
  void SetTextColor(Color4B color);
  Color4B GetTextColor() const;

  // The rasterised box: white, coverage in alpha, top row first.
  const formats::Image& GetRenderedImage() const { return image_; }
  // How many times the text was rasterised (changes that change nothing do not count).
  int GetRenderCount() const { return render_count_; }
  // The uploaded texture; nullptr until drawn, or for an empty box.
  Texture* GetTexture() const;
  // Font metrics of the current font and size, in pixels.
  int GetLineHeight() const { return line_height_; }
  int GetAscender() const { return ascender_; }
  int GetLineCount() const { return line_count_; }

  void Draw(Renderer& renderer, const Affine& world) override;

 public:
  Label();
  ~Label() override;

 private:
  bool InitWithFont(const std::string& text, const std::string& font_name, float font_size,
                    Size dimensions, TextHAlignment h_align, TextVAlignment v_align);
  // Lays the text out again and replaces the picture.
  void Render();

  std::string text_;
  std::string font_name_;
  std::string font_file_;
  float font_size_ = 12;
  Size dimensions_;
  TextHAlignment h_align_ = TextHAlignment::kLeft;
  TextVAlignment v_align_ = TextVAlignment::kTop;
  uint8_t text_alpha_ = 255;

  formats::Image image_;
  Texture* texture_ = nullptr;  // retained
  bool texture_dirty_ = true;
  int render_count_ = 0;
  int line_height_ = 0;
  int ascender_ = 0;
  int line_count_ = 0;
};

}  // namespace zk
