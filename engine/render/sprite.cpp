#include "engine/render/sprite.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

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

void Sprite::UpdateGeometry() {
  // Corners in node space: the trimmed rectangle sits inside the untrimmed
  // content, moved by the frame's offset.
  const float x1 = frame_offset_.x + (untrimmed_.width - rect_.size.width) / 2;
  const float y1 = frame_offset_.y + (untrimmed_.height - rect_.size.height) / 2;
  const float x2 = x1 + rect_.size.width, y2 = y1 + rect_.size.height;
  quad_.v[0].x = x1, quad_.v[0].y = y1;
  quad_.v[1].x = x2, quad_.v[1].y = y1;
  quad_.v[2].x = x1, quad_.v[2].y = y2;
  quad_.v[3].x = x2, quad_.v[3].y = y2;

  float tw = 1, th = 1;
  if (texture_) {
    tw = static_cast<float>(texture_->GetPixelsWide());
    th = static_cast<float>(texture_->GetPixelsHigh());
  }
  // Texture rows run top first, so v grows downwards in the picture.
  const float w = rotated_ ? rect_.size.height : rect_.size.width;
  const float h = rotated_ ? rect_.size.width : rect_.size.height;
  const float left = rect_.origin.x / tw, right = (rect_.origin.x + w) / tw;
  const float top = rect_.origin.y / th, bottom = (rect_.origin.y + h) / th;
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
    quad_.v[i].u = uv[i].first;
    quad_.v[i].v = uv[i].second;
  }
  UpdateColors();
}

void Sprite::UpdateColors() {
  const Color3B c = GetDisplayedColor();
  const unsigned a = GetDisplayedOpacity();
  // Premultiplied, as the textures are.
  const Color4B color{static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                      static_cast<uint8_t>(c.b * a / 255), static_cast<uint8_t>(a)};
  for (QuadVertex& v : quad_.v) v.color = color;
}

void Sprite::Draw(Renderer& renderer, const Affine& world) {
  if (!texture_) return;
  Quad out = quad_;
  for (QuadVertex& v : out.v) {
    const Vec2 p = world.Apply({v.x, v.y});
    v.x = p.x;
    v.y = p.y;
  }
  renderer.AddQuad(out, Material{texture_.Get(), program_state_.Get(), blend_});
}

}  // namespace zk
