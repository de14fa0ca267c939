/*
 * Keeps a text node's picture in step with its text, font, size, box and alignment. Setters that
 * change the picture call Render, which rasterises the text, sets the content size and marks the
 * texture dirty. Draw later replaces the texture and emits one tinted quad. Colour and alpha are
 * applied only in Draw, so changing them costs no rasterising.
 */
#include "engine/text/label.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/text/font_resolver.h"
#include "engine/text/text_rasterizer.h"

namespace zk {

Label::Label() = default;

Label::~Label() {
  if (texture_) texture_->Release();
}

Label* Label::CreateWithSystemFont(const std::string& text, const std::string& font_name,
                                   float font_size, Size dimensions, TextHAlignment h_align,
                                   TextVAlignment v_align) {
  return CreateWith<Label>([&](Label* label) {
    return label->InitWithFont(text, font_name, font_size, dimensions, h_align, v_align);
  });
}

bool Label::InitWithFont(const std::string& text, const std::string& font_name, float font_size,
                         Size dimensions, TextHAlignment h_align, TextVAlignment v_align) {
  if (!Node::Init()) return false;
  SetAnchorPoint({0.5f, 0.5f});
  text_ = text;
  font_name_ = font_name;
  font_file_ = ResolveSystemFont(font_name).file;
  font_size_ = font_size;
  dimensions_ = dimensions;
  h_align_ = h_align;
  v_align_ = v_align;
  Render();
  return true;
}

void Label::SetString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Render();
}

void Label::SetSystemFontName(const std::string& font_name) {
  if (font_name == font_name_) return;
  font_name_ = font_name;
  std::string file = ResolveSystemFont(font_name).file;
  // Two names can resolve to one file, as an alias and its target may; the picture is then already
  // right and only the stored name changes.
  if (file == font_file_) return;
  font_file_ = file;
  Render();
}

void Label::SetSystemFontSize(float size) {
  if (size == font_size_) return;
  font_size_ = size;
  Render();
}

void Label::SetDimensions(Size dimensions) {
  if (dimensions == dimensions_) return;
  dimensions_ = dimensions;
  Render();
}

void Label::SetAlignment(TextHAlignment h_align, TextVAlignment v_align) {
  if (h_align == h_align_ && v_align == v_align_) return;
  h_align_ = h_align;
  v_align_ = v_align;
  Render();
}

void Label::SetTextColor(Color4B color) {
  SetColor({color.r, color.g, color.b});
  text_alpha_ = color.a;
}

Color4B Label::GetTextColor() const {
  Color3B c = GetColor();
  return {c.r, c.g, c.b, text_alpha_};
}

Texture* Label::GetTexture() const {
  // While dirty, texture_ may still hold the picture of the former text, so it is withheld.
  return texture_dirty_ ? nullptr : texture_;
}

void Label::Render() {
  ++render_count_;
  TextLayoutRequest request{text_, font_file_, font_size_, dimensions_, h_align_, v_align_};
  // No usable font (logged by the resolver or the rasteriser): an empty box.
  std::optional<RasterizedText> out;
  if (!font_file_.empty()) out = RasterizeText(request);
  if (out) {
    image_ = std::move(out->image);
    line_height_ = out->line_height;
    ascender_ = out->ascender;
    line_count_ = out->line_count;
    SetContentSize(out->box);
  } else {
    // Cleared so that a failed font does not leave the previous text's picture and metrics behind.
    image_ = {};
    line_height_ = ascender_ = line_count_ = 0;
    SetContentSize({});
  }
  texture_dirty_ = true;
}

void Label::Draw(Renderer& renderer, const Affine& world) {
  if (texture_dirty_) {
    // Uploading waits until here, so several changes between two draws cost one upload. An empty
    // image leaves texture_ null, and nothing is drawn.
    if (texture_) texture_->Release();
    texture_ = nullptr;
    if (!image_.Empty()) {
      texture_ = Texture::CreateWithImage(image_);
      if (texture_) texture_->Retain();
    }
    texture_dirty_ = false;
  }
  if (!texture_) return;

  Size size = GetContentSize();
  Color3B c = GetDisplayedColor();
  // Integer scaling: opacity 255 with text alpha 128 gives 128, and a red of 200 then becomes 200
  // * 128 / 255 = 100.
  unsigned a = GetDisplayedOpacity() * text_alpha_ / 255;
  // Premultiplied, as the textures are.
  Color4B color{static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                static_cast<uint8_t>(c.b * a / 255), static_cast<uint8_t>(a)};
  // The corners run bottom left, bottom right, top left, top right; us and vs below follow the
  // same order, with v 1 at the bottom.
  const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
  const float us[4] = {0, 1, 0, 1};
  const float vs[4] = {1, 1, 0, 0};  // rows run top first
  Quad quad;
  for (int i = 0; i < 4; ++i) {
    Vec2 p = world.Apply(corners[i]);
    quad.v[i] = {p.x, p.y, color, us[i], vs[i]};
  }
  renderer.AddQuad(quad, Material{texture_, nullptr, BlendFunc::AlphaPremultiplied()});
}

}  // namespace zk
