// An off-screen target of a fixed pixel size that scenes are drawn into, shown
// as a node and saved as a picture in the writable directory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/formats/image.h"
#include "engine/render/sprite.h"

namespace zk {

class BatchRenderer;
class RenderDevice;

class RenderTexture : public Node {
 public:
  enum class Format { kJpeg, kPng };
  using SaveCallback = std::function<void(RenderTexture*, const std::string& full_path, bool ok)>;

  // nullptr (logged) for a non-positive size or when the device has no target.
  static RenderTexture* Create(int width, int height);

  const char* TypeName() const override { return "RenderTexture"; }

  // Redirects the director's renderer into this target until End(); returns
  // the renderer to visit nodes into.
  Renderer& Begin();
  Renderer& BeginWithClear(Color4F color);
  void End();
  // Begin, visit `node` from the origin, End.
  void DrawNode(Node* node);
  void Clear(Color4F color);

  // The pixels are read back after the next frame's drawing, encoded and
  // written as GetWritablePath() + name; `callback` runs during a following
  // frame with the full path and whether the write succeeded. The render
  // texture stays alive until then. `name` must be a plain file name.
  bool SaveToFile(const std::string& name, Format format, SaveCallback callback = {});

  // Reads, encodes and writes GetWritablePath() + name at once (between
  // frames, with the view's context current); what SaveToFile does after
  // the next frame. `name` must be a plain file name.
  bool WriteToFile(const std::string& name, Format format);

  // The current pixels, straight from the target, top row first.
  std::optional<formats::Image> ReadImage();

  int GetPixelsWide() const { return width_; }
  int GetPixelsHigh() const { return height_; }
  Sprite* GetSprite() const { return sprite_; }
  // The device's name for the off-screen framebuffer.
  uint32_t GetTarget() const { return target_; }

  void Draw(Renderer& renderer, const Affine& world) override;

  // Makes the target again after the context was recreated; it comes back
  // cleared to transparent black, drawn by the same sprite and texture.
  bool Restore();
  // Every live render texture of `device`, restored; the count that failed.
  static size_t RestoreAll(const RenderDevice* device);

 public:
  RenderTexture() = default;
  ~RenderTexture() override;

 private:
  bool InitWithSize(int width, int height);
  void FinishSave(const std::string& name, Format format, const SaveCallback& callback);

  std::shared_ptr<RenderDevice> device_;
  uint32_t target_ = 0;  // the device's framebuffer
  int width_ = 0;
  int height_ = 0;
  Sprite* sprite_ = nullptr;  // retained; shows the target flipped upright
  BatchRenderer* redirected_ = nullptr;
  NullRenderer sink_;  // what Begin() hands out when the target cannot be drawn into
};

}  // namespace zk
