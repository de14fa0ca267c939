#include "engine/render/texture.h"

#include <atomic>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"

namespace zk {
namespace {
std::atomic<size_t> g_live_bytes{0};
std::atomic<size_t> g_live_count{0};

// Opaque pictures (every JPEG, most backgrounds) need no premultiplying and
// no copy.
bool HasTranslucentPixels(const uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i) {
    if (rgba[i * 4 + 3] != 255) return true;
  }
  return false;
}

void PremultiplyInPlace(uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* p = &rgba[i * 4];
    const unsigned a = p[3];
    if (a == 255) continue;
    p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
    p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
    p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
  }
}
}  // namespace

Texture* Texture::CreateWithImage(const formats::Image& image) {
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    LogError("Texture: empty or short image (%dx%d)", image.width, image.height);
    return nullptr;
  }
  return CreateWithRgba(image.width, image.height, image.rgba.data(), false);
}

Texture* Texture::CreateWithImage(formats::Image&& image) {
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    LogError("Texture: empty or short image (%dx%d)", image.width, image.height);
    return nullptr;
  }
  // The pixels are ours: premultiply where they lie.
  PremultiplyInPlace(image.rgba.data(), static_cast<size_t>(image.width) * image.height);
  return CreateWithRgba(image.width, image.height, image.rgba.data(), true);
}

Texture* Texture::CreateWithRgba(int width, int height, const uint8_t* rgba, bool premultiplied) {
  return CreateWith<Texture>(
      [&](Texture* t) { return t->InitWithRgba(width, height, rgba, premultiplied); });
}

bool Texture::InitWithRgba(int width, int height, const uint8_t* rgba, bool premultiplied) {
  if (width <= 0 || height <= 0 || width > formats::kMaxImageSide ||
      height > formats::kMaxImageSide) {
    return false;
  }
  device_ = GetCurrentDevice();
  const size_t pixel_count = static_cast<size_t>(width) * height;
  // Premultiplying leaves alpha as it is, so the scan serves both cases.
  const bool translucent = rgba && HasTranslucentPixels(rgba, pixel_count);
  opaque_ = rgba && !translucent;
  if (translucent && !premultiplied) {
    std::vector<uint8_t> pixels(rgba, rgba + pixel_count * 4);
    PremultiplyInPlace(pixels.data(), pixel_count);
    handle_ = device_->CreateTexture(width, height, pixels.data());
  } else {
    handle_ = device_->CreateTexture(width, height, rgba);
  }
  if (handle_ == 0) {
    LogError("Texture: the device refused a %dx%d texture", width, height);
    return false;
  }
  width_ = width;
  height_ = height;
  owns_handle_ = true;
  counted_ = true;
  g_live_bytes += GetByteSize();
  ++g_live_count;
  return true;
}

bool Texture::InitWithHandle(std::shared_ptr<RenderDevice> device, uint32_t handle, int width,
                             int height, bool owns_handle) {
  if (!device || handle == 0) return false;
  device_ = std::move(device);
  handle_ = handle;
  width_ = width;
  height_ = height;
  owns_handle_ = owns_handle;
  counted_ = true;
  g_live_bytes += GetByteSize();
  ++g_live_count;
  return true;
}

Texture::~Texture() {
  if (counted_) {
    g_live_bytes -= GetByteSize();
    --g_live_count;
  }
  if (owns_handle_ && handle_ != 0 && device_) device_->DeleteTexture(handle_);
}

size_t Texture::GetLiveBytes() {
  return g_live_bytes.load();
}
size_t Texture::GetLiveCount() {
  return g_live_count.load();
}

}  // namespace zk
