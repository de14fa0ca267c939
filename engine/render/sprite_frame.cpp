/*
 * Makes frame objects that tie a rectangle of a texture to its trim data, either from given values
 * or from a whole image file.
 */
#include "engine/render/sprite_frame.h"

#include "engine/render/texture_cache.h"

namespace zk {

SpriteFrame* SpriteFrame::Create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size original_size) {
  return CreateWith<SpriteFrame>(
      [&](SpriteFrame* f) { return f->Init(texture, rect, rotated, offset, original_size); });
}

SpriteFrame* SpriteFrame::Create(const std::string& file) {
  Texture* texture = TextureCache::Get().AddImage(file);
  if (!texture) return nullptr;
  SpriteFrame* frame = Create(
      texture, Rect(0, 0, texture->GetContentSize().width, texture->GetContentSize().height));
  if (frame) frame->SetName(file);
  return frame;
}

bool SpriteFrame::Init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                       Size original) {
  if (!texture) return false;
  texture_ = texture;
  rect_ = rect;
  rotated_ = rotated;
  offset_ = offset;
  // An original size without area stands for an untrimmed frame: a 40x30 rectangle given 0x0 here
  // gets an original size of 40x30.
  original_size_ = (original.width > 0 && original.height > 0) ? original : rect.size;
  return true;
}

}  // namespace zk
