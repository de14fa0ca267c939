#include "engine/render/sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/core/log.h"
#include "engine/formats/visible_bounds.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/turned_cells.h"

namespace zk {
namespace {
Rect WholeTexture(const Texture* texture) {
  return {0, 0, texture->GetContentSize().width, texture->GetContentSize().height};
}
}  // namespace

Sprite* Sprite::Create() {
  return CreateWith<Sprite>([](Sprite* s) { return s->InitWithTexture(nullptr, {}, false); });
}

Sprite* Sprite::Create(const std::string& file) {
  return CreateWith<Sprite>([&](Sprite* s) {
    Texture* texture = TextureCache::Get().AddImage(file);
    if (!texture || !s->InitWithTexture(texture, WholeTexture(texture), false)) return false;
    s->image_name_ = file;
    return true;
  });
}

Sprite* Sprite::Create(const std::string& file, const Rect& rect) {
  return CreateWith<Sprite>([&](Sprite* s) {
    Texture* texture = TextureCache::Get().AddImage(file);
    if (!texture || !s->InitWithTexture(texture, rect, false)) return false;
    s->image_name_ = file;
    return true;
  });
}

Sprite* Sprite::CreateWithTexture(Texture* texture) {
  if (!texture) {
    LogError("Sprite: no texture");
    return nullptr;
  }
  return CreateWithTexture(texture, WholeTexture(texture), false);
}

Sprite* Sprite::CreateWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  if (!texture) {
    LogError("Sprite: no texture");
    return nullptr;
  }
  return CreateWith<Sprite>([&](Sprite* s) { return s->InitWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::CreateWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    LogError("Sprite: no sprite frame");
    return nullptr;
  }
  return CreateWith<Sprite>([&](Sprite* s) {
    if (!s->InitWithTexture(nullptr, {}, false)) return false;
    s->SetSpriteFrame(frame);
    return true;
  });
}

Sprite* Sprite::CreateWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::Get().GetSpriteFrameByName(name);
  if (!frame) {
    LogError("Sprite: no sprite frame named %s", name.c_str());
    return nullptr;
  }
  return CreateWithSpriteFrame(frame);
}

bool Sprite::InitWithTexture(Texture* texture, const Rect& rect, bool rotated) {
  if (!Node::Init()) return false;
  SetAnchorPoint({0.5f, 0.5f});
  texture_ = texture;
  SetTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::SetTexture(const std::string& file) {
  Texture* texture = TextureCache::Get().AddImage(file);
  if (!texture) return false;
  texture_ = texture;
  image_name_ = file;
  frame_offset_ = {};
  SetTextureRect(WholeTexture(texture), false, texture->GetContentSize());
  return true;
}

void Sprite::SetTexture(Texture* texture) {
  texture_ = texture;
  if (texture && rect_.size == Size()) {
    SetTextureRect(WholeTexture(texture));
  } else {
    UpdateGeometry();
  }
}

void Sprite::SetSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  texture_ = frame->GetTexture();
  image_name_ = frame->GetName();
  frame_offset_ = frame->GetOffset();
  SetTextureRect(frame->GetRect(), frame->IsRotated(), frame->GetOriginalSize());
}

bool Sprite::SetSpriteFrame(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::Get().GetSpriteFrameByName(name);
  if (!frame) {
    LogError("Sprite: no sprite frame named %s", name.c_str());
    return false;
  }
  SetSpriteFrame(frame);
  return true;
}

bool Sprite::IsFrameDisplayed(const SpriteFrame* frame) const {
  return frame && frame->GetTexture() == texture_.Get() && frame->GetRect() == rect_ &&
         frame->IsRotated() == rotated_;
}

void Sprite::SetTextureRect(const Rect& rect) {
  frame_offset_ = {};
  SetTextureRect(rect, false, rect.size);
}

void Sprite::SetTextureRect(const Rect& rect, bool rotated, Size untrimmed_size) {
  rect_ = rect;
  rotated_ = rotated;
  untrimmed_ = (untrimmed_size.width > 0 || untrimmed_size.height > 0) ? untrimmed_size : rect.size;
  Node::SetContentSize(untrimmed_);
  UpdateGeometry();
}

void Sprite::SetFlippedX(bool flipped) {
  if (flipped_x_ == flipped) return;
  flipped_x_ = flipped;
  UpdateGeometry();
}

void Sprite::SetFlippedY(bool flipped) {
  if (flipped_y_ == flipped) return;
  flipped_y_ = flipped;
  UpdateGeometry();
}

namespace {
std::atomic<bool> g_draw_visible_part{true};
std::atomic<bool> g_split_into_cells{true};
// A picture is cut into cells when that leaves out at least a sixth of it
// or gives an opaque part of this many texture pixels: small pictures (a
// button, a sparkle) stay one quad, which the CPU handles fastest.
constexpr float kWorthCutting = 5.0f / 6;
constexpr float kMinCoverArea = 32 * 32;

Rect Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.origin.x, b.origin.x), y0 = std::max(a.origin.y, b.origin.y);
  const float x1 = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const float y1 = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void Sprite::SetDrawVisiblePartOnly(bool on) {
  g_draw_visible_part = on;
}

bool Sprite::DrawsVisiblePartOnly() {
  return g_draw_visible_part;
}

void Sprite::SetSplitIntoCells(bool on) {
  g_split_into_cells = on;
}

bool Sprite::SplitsIntoCells() {
  return g_split_into_cells;
}

void Sprite::UpdateGeometry() {
  // Where the rectangle sits in node space: inside the untrimmed content,
  // moved by the frame's offset; a flip mirrors it about the content's centre.
  const float w = rect_.size.width, h = rect_.size.height;
  frame_left_ = frame_offset_.x + (untrimmed_.width - w) / 2;
  frame_bottom_ = frame_offset_.y + (untrimmed_.height - h) / 2;
  if (rotated_) {
    // Frames stored turned are drawn whole: their rectangle is what the
    // sheet keeps of them.
    PlaceTextureRect(rect_, &quad_);
    full_quad_ = quad_;
    parts_.assign(1, quad_);
    turned_parts_.clear();
    turned_parts_made_ = true;  // drawn whole turned too
    UpdateColors();
    return;
  }
  // Only the part of the rectangle where the texture is not clear, with the
  // filter's one-pixel fringe: the rest would only shade clear pixels.
  Rect shown = rect_;
  if (texture_) {
    const formats::PixelRect v = formats::WithFilterMargin(
        texture_->GetVisibleRect(), texture_->GetPixelsWide(), texture_->GetPixelsHigh());
    shown = Intersection(rect_, Rect(static_cast<float>(v.x), static_cast<float>(v.y),
                                     static_cast<float>(v.width), static_cast<float>(v.height)));
  }
  PlaceTextureRect(shown, &quad_);
  SplitIntoCells(shown);
  // Most sprites are never turned: their turned pieces wait for a turned draw.
  turned_parts_.clear();
  turned_parts_made_ = false;
  // The whole untrimmed content, texture coordinates carried on past the
  // rectangle: the cost of drawing every picture whole, to compare with.
  PlaceTextureRect(
      Rect(rect_.origin.x - frame_left_, rect_.origin.y - (untrimmed_.height - frame_bottom_ - h),
           untrimmed_.width, untrimmed_.height),
      &full_quad_);
  UpdateColors();
}

void Sprite::SplitIntoCells(const Rect& shown) {
  parts_.clear();
  const formats::CoverageGrid* grid = texture_ ? &texture_->GetCoverage() : nullptr;
  if (!grid || !grid->Known() || shown.size.width <= 0 || shown.size.height <= 0) {
    parts_.assign(1, quad_);
    return;
  }
  const int cell = grid->cell;
  const float x0 = shown.MinX(), x1 = shown.MaxX(), y0 = shown.MinY(), y1 = shown.MaxY();
  const int c0 = std::max(0, static_cast<int>(x0) / cell);
  const int c1 = std::min(grid->columns - 1, static_cast<int>(std::ceil(x1)) / cell);
  const int r0 = std::max(0, static_cast<int>(y0) / cell);
  const int r1 = std::min(grid->rows - 1, static_cast<int>(std::ceil(y1)) / cell);
  // A run of equal cells in one band, grown downwards while the bands below
  // have the same run.
  struct Run {
    float x0, x1, y0, y1;
    formats::CoverageGrid::Cell kind;
  };
  std::vector<Run> open, band, done;
  for (int r = r0; r <= r1; ++r) {
    const float b0 = std::max(y0, static_cast<float>(r * cell));
    const float b1 = std::min(y1, static_cast<float>((r + 1) * cell));
    if (b1 <= b0) continue;
    band.clear();
    for (int c = c0; c <= c1;) {
      const formats::CoverageGrid::Cell kind = grid->At(c, r);
      int end = c + 1;
      while (end <= c1 && grid->At(end, r) == kind) ++end;
      const float a0 = std::max(x0, static_cast<float>(c * cell));
      const float a1 = std::min(x1, static_cast<float>(end * cell));
      if (kind != formats::CoverageGrid::kClear && a1 > a0) band.push_back({a0, a1, b0, b1, kind});
      c = end;
    }
    for (Run& run : band) {
      auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) {
        return o.x0 == run.x0 && o.x1 == run.x1 && o.kind == run.kind && o.y1 == run.y0;
      });
      if (same != open.end()) {
        run.y0 = same->y0;
        open.erase(same);
      }
    }
    done.insert(done.end(), open.begin(), open.end());
    open.swap(band);
  }
  done.insert(done.end(), open.begin(), open.end());
  // Cut only where it pays: a good share of clear cells left out, or an
  // opaque part large enough to hide something (more quads cost the CPU).
  float kept = 0, opaque = 0;
  for (const Run& run : done) {
    const float area = (run.x1 - run.x0) * (run.y1 - run.y0);
    kept += area;
    if (run.kind == formats::CoverageGrid::kOpaque) opaque = std::max(opaque, area);
  }
  const float whole = shown.size.width * shown.size.height;
  if (done.size() <= 1 || (kept > kWorthCutting * whole && opaque < kMinCoverArea)) {
    parts_.assign(1, quad_);
    return;
  }
  parts_.reserve(done.size());
  for (const Run& run : done) parts_.push_back(PlaceCellRun(run.x0, run.y0, run.x1, run.y1));
}

Quad Sprite::PlaceCellRun(float x0, float y0, float x1, float y1) const {
  // Texture rows run top first; node space runs y up.
  auto node_x = [&](float x) {
    const float at = frame_left_ + (x - rect_.origin.x);
    return flipped_x_ ? untrimmed_.width - at : at;
  };
  auto node_y = [&](float y) {
    const float at = frame_bottom_ + rect_.size.height - (y - rect_.origin.y);
    return flipped_y_ ? untrimmed_.height - at : at;
  };
  const float tw = static_cast<float>(texture_->GetPixelsWide());
  const float th = static_cast<float>(texture_->GetPixelsHigh());
  // Corners bottom-left, bottom-right, top-left, top-right of the picture
  // unflipped; a flip moves each corner with its texture coordinates.
  const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y1, y1, y0, y0};
  Quad quad{};
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = node_x(xs[i]);
    quad.v[i].y = node_y(ys[i]);
    quad.v[i].u = xs[i] / tw;
    quad.v[i].v = ys[i] / th;
  }
  if (flipped_x_) {
    std::swap(quad.v[0], quad.v[1]);
    std::swap(quad.v[2], quad.v[3]);
  }
  if (flipped_y_) {
    std::swap(quad.v[0], quad.v[2]);
    std::swap(quad.v[1], quad.v[3]);
  }
  return quad;
}

void Sprite::PlaceTextureRect(const Rect& part, Quad* quad) const {
  // `part` is in texture pixels, rows top first; node space runs y up.
  const float w = rotated_ ? part.size.height : part.size.width;
  const float h = rotated_ ? part.size.width : part.size.height;
  float x1 = frame_left_ + (part.origin.x - rect_.origin.x);
  float y2 = frame_bottom_ + rect_.size.height - (part.origin.y - rect_.origin.y);
  if (rotated_) x1 = frame_left_, y2 = frame_bottom_ + rect_.size.height;
  float x2 = x1 + part.size.width, y1 = y2 - part.size.height;
  if (flipped_x_) std::tie(x1, x2) = std::pair(untrimmed_.width - x2, untrimmed_.width - x1);
  if (flipped_y_) std::tie(y1, y2) = std::pair(untrimmed_.height - y2, untrimmed_.height - y1);
  quad->v[0].x = x1, quad->v[0].y = y1;
  quad->v[1].x = x2, quad->v[1].y = y1;
  quad->v[2].x = x1, quad->v[2].y = y2;
  quad->v[3].x = x2, quad->v[3].y = y2;

  float tw = 1, th = 1;
  if (texture_) {
    tw = static_cast<float>(texture_->GetPixelsWide());
    th = static_cast<float>(texture_->GetPixelsHigh());
  }
  // Texture rows run top first, so v grows downwards in the picture.
  const float left = part.origin.x / tw, right = (part.origin.x + w) / tw;
  const float top = part.origin.y / th, bottom = (part.origin.y + h) / th;
  std::pair<float, float> uv[4];  // bottom-left, bottom-right, top-left, top-right
  if (rotated_) {
    // Stored turned clockwise: the picture's left edge lies along the top.
    uv[0] = {left, top};
    uv[1] = {left, bottom};
    uv[2] = {right, top};
    uv[3] = {right, bottom};
  } else {
    uv[0] = {left, bottom};
    uv[1] = {right, bottom};
    uv[2] = {left, top};
    uv[3] = {right, top};
  }
  if (flipped_x_) {
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  if (flipped_y_) {
    std::swap(uv[0], uv[2]);
    std::swap(uv[1], uv[3]);
  }
  for (int i = 0; i < 4; ++i) {
    quad->v[i].u = uv[i].first;
    quad->v[i].v = uv[i].second;
  }
}

void Sprite::UpdateColors() {
  const Color3B c = GetDisplayedColor();
  const unsigned a = GetDisplayedOpacity();
  // Premultiplied, as the textures are.
  const Color4B color{static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                      static_cast<uint8_t>(c.b * a / 255), static_cast<uint8_t>(a)};
  for (QuadVertex& v : quad_.v) v.color = color;
  for (QuadVertex& v : full_quad_.v) v.color = color;
  for (std::vector<Quad>* parts : {&parts_, &turned_parts_}) {
    for (Quad& part : *parts) {
      for (QuadVertex& v : part.v) v.color = color;
    }
  }
}

const Quad& Sprite::GetLocalQuad() const {
  return g_draw_visible_part.load(std::memory_order_relaxed) ? quad_ : full_quad_;
}

void Sprite::Draw(Renderer& renderer, const Affine& world) {
  if (!texture_) return;
  const Material material{texture_.Get(), program_state_.Get(), blend_};
  // Unturned on screen, the parts' shared edges stay exactly shared; turned,
  // only the pieces that meet corner to corner do.
  const bool cut = g_draw_visible_part.load(std::memory_order_relaxed) &&
                   g_split_into_cells.load(std::memory_order_relaxed);
  const bool unturned = world.b == 0 && world.c == 0;
  const std::vector<Quad>* parts = nullptr;
  if (cut && unturned && parts_.size() > 1) parts = &parts_;
  if (cut && !unturned && parts_.size() > 1) {
    if (!turned_parts_made_) {
      turned_parts_ = TurnedCellQuads(quad_, texture_->GetCoverage(), texture_->GetPixelsWide(),
                                      texture_->GetPixelsHigh());
      turned_parts_made_ = true;
    }
    if (!turned_parts_.empty()) parts = &turned_parts_;
  }
  if (parts) {
    for (const Quad& part : *parts) {
      Quad out = part;
      for (QuadVertex& v : out.v) {
        const Vec2 p = world.Apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
      }
      renderer.AddQuad(out, material);
    }
    return;
  }
  Quad out = GetLocalQuad();
  // A texture that is clear where the rectangle lies shows nothing at all.
  if (out.v[0].x == out.v[1].x || out.v[0].y == out.v[2].y) return;
  for (QuadVertex& v : out.v) {
    const Vec2 p = world.Apply({v.x, v.y});
    v.x = p.x;
    v.y = p.y;
  }
  renderer.AddQuad(out, material);
}

}  // namespace zk
