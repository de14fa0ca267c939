// A named region of a texture: rectangle, rotation, trim offset and the
// untrimmed size.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace zk {

class SpriteFrame : public Ref {
 public:
  // `rect` in texture pixels, origin top-left, size as displayed (unrotated).
  static SpriteFrame* Create(Texture* texture, const Rect& rect, bool rotated = false,
                             Vec2 offset = {}, Size original_size = {});
  // The whole picture of `file`, loaded through the texture cache.
  static SpriteFrame* Create(const std::string& file);

  Texture* GetTexture() const { return texture_.Get(); }
  const Rect& GetRect() const { return rect_; }
  bool IsRotated() const { return rotated_; }
  Vec2 GetOffset() const { return offset_; }
  Size GetOriginalSize() const { return original_size_; }
  // The sheet frame name or image file as the game gave it.
  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 public:
  SpriteFrame() = default;

 private:
  bool Init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset, Size original);

  RefPtr<Texture> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size original_size_;
  std::string name_;
};

}  // namespace zk
