/*
 * Turns pixels into device textures with premultiplied alpha and remembers what their alpha shows:
 * the visible bounds and the coverage grid that answers which areas are opaque. Creation from
 * pixels ends in InitWithPixels, which measures whatever the caller did not supply, uploads, and
 * then enters the texture in the live set and the global counters; wrapping an existing handle
 * enters it there too. After a lost context RestoreAll walks that set and each texture that owns
 * its handle uploads again, from the pixels it kept or from its reloader.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/core/log.h"
#include "engine/formats/visible_bounds.h"
#include "engine/render/live_set.h"
#include "engine/render/render_device.h"

namespace zk {
namespace {
std::atomic<size_t> g_live_bytes{0};
std::atomic<size_t> g_live_count{0};

// Every texture with a handle, for remaking them after a lost context.
LiveSet<Texture>& Live() {
  static auto* live = new LiveSet<Texture>();  // never destroyed, as the caches
  return *live;
}

// Opaque pictures (every JPEG, most backgrounds) need no premultiplying and
// no copy.
bool HasTranslucentPixels(const uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i) {
    if (rgba[i * 4 + 3] != 255) return true;
  }
  return false;
}

// Adding 127 before the division rounds to the nearest value: a colour of 100 at alpha 127 gives
// 12827 / 255 = 50, where plain truncation would give 49. Running it twice would darken
// translucent pixels, so callers must know whether the alpha has been applied already.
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

// Premultiplies and finds the non-clear bounds in the same pass, while the
// pixels are in the cache anyway.
formats::PixelRect PremultiplyAndMeasure(uint8_t* rgba, int width, int height) {
  // Left starts past the last column and right before the first, so the first row with a visible
  // pixel sets both; top stays -1 until such a row turns up.
  int left = width, right = -1, top = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = rgba + static_cast<size_t>(y) * width * 4;
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
      const unsigned a = p[3];
      if (a == 255) {
        if (first < 0) first = x;
        last = x;
        continue;
      }
      // Clear pixels lose any leftover colour and do not widen the bounds.
      if (a == 0) {
        p[0] = p[1] = p[2] = 0;
        continue;
      }
      if (first < 0) first = x;
      last = x;
      p[0] = static_cast<uint8_t>((p[0] * a + 127) / 255);
      p[1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
      p[2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
    }
    if (first < 0) continue;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  // A picture with no visible pixel gives an empty rectangle, not the whole image.
  if (top < 0) return {};
  // Both ends are inclusive, hence the + 1: columns 2 to 5 are 4 wide.
  return {left, top, right - left + 1, bottom - top + 1};
}
}  // namespace

void Texture::PremultiplyAlpha(formats::Image& image) {
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    // With too few pixels for its stated size the image cannot be walked by rows, so only the
    // pixels present are converted and nothing is measured.
    PremultiplyInPlace(image.rgba.data(), image.rgba.size() / 4);
    return;
  }
  image.visible = PremultiplyAndMeasure(image.rgba.data(), image.width, image.height);
  image.coverage = formats::MeasureCoverage(image.rgba.data(), image.width, image.height);
}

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
  // The pixels are ours: premultiply where they lie and keep them.
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  PremultiplyAlpha(image);
  return CreateWithPremultipliedImage(std::move(image));
}

Texture* Texture::CreateWithPremultipliedImage(formats::Image&& image) {
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    LogError("Texture: empty or short image (%dx%d)", image.width, image.height);
    return nullptr;
  }
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  const int width = image.width, height = image.height;
  // Bounds and coverage found while premultiplying travel along, which spares InitWithPixels a
  // second pass over the pixels.
  const std::optional<formats::PixelRect> visible = image.visible;
  std::optional<formats::CoverageGrid> coverage = std::move(image.coverage);
  return CreateWith<Texture>([&](Texture* t) {
    return t->InitWithPixels(width, height, std::move(image.rgba), visible, std::move(coverage));
  });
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
  PageBytes pixels;
  // Null pixels are allowed and make a texture without contents, to be drawn into later.
  if (rgba) {
    const size_t pixel_count = static_cast<size_t>(width) * height;
    pixels.assign(rgba, rgba + pixel_count * 4);
    if (!premultiplied && HasTranslucentPixels(rgba, pixel_count)) {
      PremultiplyInPlace(pixels.data(), pixel_count);
    }
  }
  return InitWithPixels(width, height, std::move(pixels));
}

// The pixels must be either empty or a full width * height * 4 bytes, as the measuring and the
// upload read that many without checking.
bool Texture::InitWithPixels(int width, int height, PageBytes premultiplied,
                             std::optional<formats::PixelRect> visible,
                             std::optional<formats::CoverageGrid> coverage) {
  if (width <= 0 || height <= 0 || width > formats::kMaxImageSide ||
      height > formats::kMaxImageSide) {
    return false;
  }
  // An uninitialised texture is drawn into later: all of it may show.
  visible_ = {0, 0, width, height};
  if (visible) {
    visible_ = *visible;
  } else if (!premultiplied.empty()) {
    visible_ = formats::FindVisibleBounds(premultiplied.data(), width, height);
  }
  // Premultiplying leaves alpha as it is. Without pixels nothing is known:
  // what is drawn into the texture later may be anything.
  coverage_ = {};
  if (coverage && coverage->Known()) {
    coverage_ = std::move(*coverage);
  } else if (!premultiplied.empty()) {
    coverage_ = formats::MeasureCoverage(premultiplied.data(), width, height);
  }
  opaque_ = coverage_.IsAllOpaque();
  // Remembered answers were worked out from the previous coverage.
  opaque_parts_.clear();
  device_ = GetCurrentDevice();
  handle_ =
      device_->CreateTexture(width, height, premultiplied.empty() ? nullptr : premultiplied.data());
  if (handle_ == 0) {
    LogError("Texture: the device refused a %dx%d texture", width, height);
    return false;
  }
  // Size, ownership and counting are set only after the device has accepted the texture, so a
  // refused one leaves nothing to delete or subtract.
  width_ = width;
  height_ = height;
  owns_handle_ = true;
  counted_ = true;
  // Kept for uploading again after a lost context, until SetReloader makes the copy needless.
  kept_pixels_ = std::move(premultiplied);
  g_live_bytes += GetByteSize();
  ++g_live_count;
  Live().Add(this);
  return true;
}

bool Texture::InitWithHandle(std::shared_ptr<RenderDevice> device, uint32_t handle, int width,
                             int height, bool owns_handle) {
  if (!device || handle == 0) return false;
  device_ = std::move(device);
  handle_ = handle;
  width_ = width;
  height_ = height;
  // The contents of a foreign handle cannot be measured, so all of it counts as visible.
  visible_ = {0, 0, width, height};
  owns_handle_ = owns_handle;
  counted_ = true;
  g_live_bytes += GetByteSize();
  ++g_live_count;
  Live().Add(this);
  return true;
}

Texture::~Texture() {
  if (counted_) {
    Live().Remove(this);
    g_live_bytes -= GetByteSize();
    --g_live_count;
  }
  if (owns_handle_ && handle_ != 0 && device_) device_->DeleteTexture(handle_);
}

void Texture::SetReloader(Reloader reloader) {
  reloader_ = std::move(reloader);
  if (reloader_) {
    kept_pixels_.clear();
    // Clearing alone would keep the capacity; the point is to give the memory back.
    kept_pixels_.shrink_to_fit();
  }
}

bool Texture::Restore() {
  if (!owns_handle_ || !device_) return true;  // a render target's colour: its owner remakes it
  // The old handle went with its context and is not deleted. Should the reload fail, the zero also
  // keeps the destructor from deleting a stale number.
  handle_ = 0;
  PageBytes decoded;
  const uint8_t* pixels = kept_pixels_.empty() ? nullptr : kept_pixels_.data();
  if (reloader_) {
    std::optional<formats::Image> image = reloader_();
    // The reloaded picture must have the same size, because the bounds and coverage measured at
    // creation stay in use and are not measured again.
    if (!image || image->width != width_ || image->height != height_ ||
        image->rgba.size() < GetByteSize()) {
      LogError("Texture: cannot reload %s after the context was lost",
               path_.empty() ? "(unnamed)" : path_.c_str());
      return false;
    }
    decoded = std::move(image->rgba);
    // Reloaded pixels are taken to have straight alpha, unlike the kept ones, which were stored
    // premultiplied.
    PremultiplyInPlace(decoded.data(), static_cast<size_t>(width_) * height_);
    pixels = decoded.data();
  }
  handle_ = device_->CreateTexture(width_, height_, pixels);
  if (handle_ == 0) {
    LogError("Texture: the device refused %s (%dx%d) after the context was lost",
             path_.empty() ? "(unnamed)" : path_.c_str(), width_, height_);
    return false;
  }
  return true;
}

size_t Texture::RestoreAll(const RenderDevice* device) {
  size_t failed = 0;
  for (Texture* t : Live().On(device, [](const Texture* t) { return t->GetDevice(); })) {
    // One failure does not stop the others from being restored.
    if (!t->Restore()) ++failed;
  }
  return failed;
}

size_t Texture::GetLiveBytes() {
  return g_live_bytes.load();
}
size_t Texture::GetLiveCount() {
  return g_live_count.load();
}

Texture::OpaquePart Texture::OpaquePartOf(const formats::PixelRect& sampled) const {
  // Texture sides stay below 65536 pixels: four 16-bit fields make the key.
  const auto field = [](int v) { return static_cast<uint64_t>(static_cast<uint16_t>(v)); };
  // For x 1, y 2, width 3 and height 4 the key is 0x0004000300020001.
  const uint64_t key = field(sampled.x) | field(sampled.y) << 16 | field(sampled.width) << 32 |
                       field(sampled.height) << 48;
  if (auto found = opaque_parts_.find(key); found != opaque_parts_.end()) return found->second;
  OpaquePart part;
  part.all = coverage_.IsOpaqueWithin(sampled);
  // When the whole area is opaque it is its own largest opaque part, and the search is skipped.
  part.largest = part.all ? sampled : coverage_.LargestOpaqueWithin(sampled);
  // A bound on what a texture remembers: a sheet asked about many frames.
  constexpr size_t kMostRemembered = 512;
  // A full table is emptied outright; that costs only working the answers out again.
  if (opaque_parts_.size() >= kMostRemembered) opaque_parts_.clear();
  opaque_parts_.emplace(key, part);
  return part;
}

}  // namespace zk
