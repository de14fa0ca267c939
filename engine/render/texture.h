// A picture uploaded to the device.
//
// Alpha convention: colour is premultiplied by alpha at upload, and sprites
// draw with BlendFunc::AlphaPremultiplied() (ONE, ONE_MINUS_SRC_ALPHA).
// Vertex colours are premultiplied the same way. Filtering is linear,
// wrapping clamps to the edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/formats/image.h"

namespace zk {

class RenderDevice;

class Texture : public Ref {
 public:
  // Autoreleased; nullptr for an empty image or when the device refuses it.
  static Texture* CreateWithImage(const formats::Image& image);
  // The same, reusing the image's pixel buffer.
  static Texture* CreateWithImage(formats::Image&& image);
  // Pixels premultiplied already (decoded off the GL thread): uploaded and
  // kept as they are, with no copy.
  static Texture* CreateWithPremultipliedImage(formats::Image&& image);
  // Colour times alpha in place, the textures' own convention; opaque pixels
  // are left as they are. For work done off the GL thread before the upload;
  // it measures the image's visible bounds on the way.
  static void PremultiplyAlpha(formats::Image& image);
  // `rgba` straight alpha unless `premultiplied`; top row first.
  static Texture* CreateWithRgba(int width, int height, const uint8_t* rgba,
                                 bool premultiplied = false);

  int GetPixelsWide() const { return width_; }
  int GetPixelsHigh() const { return height_; }
  Size GetContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  size_t GetByteSize() const { return static_cast<size_t>(width_) * height_ * 4; }
  bool HasPremultipliedAlpha() const { return true; }
  // Every pixel has alpha 255 (a render target's colour never counts as
  // opaque: what is drawn into it can change).
  bool IsOpaque() const { return opaque_; }
  // Where the picture is not clear (pixels, origin top-left), found once
  // when the texture is made; sprites draw only this part. The whole
  // texture for a render target's colour and for one made without pixels;
  // empty when every pixel is clear.
  const formats::PixelRect& GetVisibleRect() const { return visible_; }
  // Its clear and opaque cells, found with the visible bounds; unknown (every
  // cell partial) where the visible rectangle is the whole texture by
  // default.
  const formats::CoverageGrid& GetCoverage() const { return coverage_; }
  // What of `sampled` (texture pixels) is opaque: all of it, or its largest
  // opaque rectangle (CoverageGrid::LargestOpaqueWithin). The same sprites
  // ask about the same rectangles frame after frame, so the answers are
  // remembered (on the thread that draws, as the texture is used).
  struct OpaquePart {
    bool all = false;
    formats::PixelRect largest;
  };
  OpaquePart OpaquePartOf(const formats::PixelRect& sampled) const;

  uint32_t GetHandle() const { return handle_; }
  RenderDevice* GetDevice() const { return device_.get(); }

  // The full path the texture was loaded from ("" when made from pixels).
  const std::string& GetPath() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // Bytes and count of all textures alive in the process.
  static size_t GetLiveBytes();
  static size_t GetLiveCount();

  // --- a lost GL context. A texture keeps a copy of its pixels so that it can
  // be uploaded again, unless it is told how to decode them afresh (a picture
  // file): then the copy goes.
  using Reloader = std::function<std::optional<formats::Image>()>;
  void SetReloader(Reloader reloader);
  bool KeepsPixels() const { return !kept_pixels_.empty(); }
  // Makes the texture again on its device after the context was recreated:
  // the handle changes, the object stays. Textures wrapping a render target's
  // colour are remade by their render texture. False (logged) when the
  // pixels cannot be had again; the texture then draws nothing.
  bool Restore();
  // Every live texture of `device`, restored; the count that failed.
  static size_t RestoreAll(const RenderDevice* device);

 public:
  Texture() = default;
  ~Texture() override;

 protected:
  bool InitWithRgba(int width, int height, const uint8_t* rgba, bool premultiplied);
  // Uploads and keeps `premultiplied` (empty: an uninitialised texture);
  // the visible bounds are measured here unless given.
  bool InitWithPixels(int width, int height, PageBytes premultiplied,
                      std::optional<formats::PixelRect> visible = std::nullopt,
                      std::optional<formats::CoverageGrid> coverage = std::nullopt);
  // Wraps a texture the device already made (a render target's colour).
  bool InitWithHandle(std::shared_ptr<RenderDevice> device, uint32_t handle, int width, int height,
                      bool owns_handle);
  // A render texture's colour after its target was remade.
  void ReplaceHandle(uint32_t handle) { handle_ = handle; }
  friend class RenderTexture;

 private:
  std::shared_ptr<RenderDevice> device_;
  uint32_t handle_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool owns_handle_ = true;
  bool counted_ = false;
  bool opaque_ = false;
  formats::PixelRect visible_;
  formats::CoverageGrid coverage_;
  mutable std::unordered_map<uint64_t, OpaquePart> opaque_parts_;
  std::string path_;
  PageBytes kept_pixels_;  // premultiplied, top row first
  Reloader reloader_;
};

}  // namespace zk
