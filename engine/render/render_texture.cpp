/*
 * Owns a device framebuffer and a sprite that shows its colour texture. Begin pushes the
 * framebuffer onto the director's batch renderer, nodes are visited into the renderer it returns,
 * and End pops it again. Reading back instead binds the framebuffer on the device and finishes
 * with the surface bound. A save queues FinishSave for after the next draw, which writes the
 * picture and posts the callback. After a lost context, RestoreAll remakes the targets of one
 * device through the set of live objects.
 */
#include "engine/render/render_texture.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/platform/file_utils.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/live_set.h"
#include "engine/render/pixel_rows.h"
#include "engine/render/render_device.h"

namespace zk {
namespace {
// Every render texture with a target, for remaking them after a lost context.
LiveSet<RenderTexture>& Live() {
  static auto* live = new LiveSet<RenderTexture>();  // never destroyed
  return *live;
}

// A plain file name: nothing that could leave the writable directory.
bool IsPlainFileName(const std::string& name) {
  // An embedded NUL is refused as well, since a C string ends there: "a", NUL, "b" would name the
  // file "a".
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}
}  // namespace

RenderTexture* RenderTexture::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogError("RenderTexture: bad size %dx%d", width, height);
    return nullptr;
  }
  return CreateWith<RenderTexture>(
      [&](RenderTexture* r) { return r->InitWithSize(width, height); });
}

bool RenderTexture::InitWithSize(int width, int height) {
  device_ = GetCurrentDevice();
  // Stored before the steps that can still fail, so the destructor deletes the target of a
  // half-built object too.
  target_ = device_->CreateTarget(width, height);
  if (target_ == 0) {
    LogError("RenderTexture: the device has no %dx%d target", width, height);
    return false;
  }
  width_ = width;
  height_ = height;
  auto* texture = new Texture();
  if (!texture->InitWithHandle(device_, device_->GetTargetTexture(target_), width, height, false)) {
    texture->Release();
    return false;
  }
  sprite_ = Sprite::CreateWithTexture(texture);
  // The sprite holds its own reference to the texture, so the creating one is dropped whether or
  // not a sprite was made.
  texture->Release();
  if (!sprite_) return false;
  // Draw visits the sprite directly and it is never added as a child, so this reference keeps it
  // alive until the destructor.
  sprite_->Retain();
  // Framebuffer rows run bottom first.
  sprite_->SetFlippedY(true);
  // Anchored at its corner, the sprite fills the node's content box when Draw hands it this node's
  // transform.
  sprite_->SetAnchorPoint({0, 0});
  SetContentSize({static_cast<float>(width), static_cast<float>(height)});
  SetAnchorPoint({0.5f, 0.5f});
  Live().Add(this);
  return true;
}

RenderTexture::~RenderTexture() {
  Live().Remove(this);
  if (sprite_) sprite_->Release();
  if (target_ != 0) device_->DeleteTarget(target_);
}

Renderer& RenderTexture::Begin() {
  Renderer& renderer = Director::Get().GetRenderer();
  auto* batch = dynamic_cast<BatchRenderer*>(&renderer);
  // Only a batch renderer on the device that made the target can draw into it, because handles
  // mean nothing to another device. Otherwise the caller gets the sink and can go on visiting
  // nodes as usual.
  if (!batch || &batch->GetDevice() != device_.get()) {
    redirected_ = nullptr;
    return sink_;
  }
  batch->PushTarget(target_, width_, height_);
  redirected_ = batch;
  return *batch;
}

Renderer& RenderTexture::BeginWithClear(Color4F color) {
  Renderer& renderer = Begin();
  // Without a redirect the target was not pushed, and the clear would hit whatever framebuffer is
  // bound.
  if (redirected_) device_->Clear(color);
  return renderer;
}

void RenderTexture::End() {
  if (redirected_) redirected_->PopTarget();
  // Makes a further End without a Begin do nothing.
  redirected_ = nullptr;
}

void RenderTexture::DrawNode(Node* node) {
  Renderer& renderer = Begin();
  if (node) node->Visit(renderer, Affine::Identity(), true);
  End();
}

void RenderTexture::Clear(Color4F color) {
  BeginWithClear(color);
  End();
}

std::optional<formats::Image> RenderTexture::ReadImage() {
  device_->BindTarget(target_);
  std::optional<formats::Image> image = ReadFramebuffer(*device_, width_, height_);
  // Binds the surface whatever was bound before, so read outside a Begin/End pair.
  device_->BindTarget(0);
  return image;
}

bool RenderTexture::SaveToFile(const std::string& name, Format format, SaveCallback callback) {
  Retain();  // until the callback has run
  if (!IsPlainFileName(name)) {
    LogError("RenderTexture: refusing to save to \"%s\": not a plain file name", name.c_str());
    // A refused name still reaches the callback, with an empty path and false. The posted task
    // also drops the reference taken above.
    Director::Get().Post([this, callback = std::move(callback)] {
      if (callback) callback(this, "", false);
      Release();
    });
    return false;
  }
  // A true return means only that the save was queued; its outcome arrives as the callback's `ok`.
  Director::Get().RunAfterNextDraw(
      [this, name, format, callback = std::move(callback)] { FinishSave(name, format, callback); });
  return true;
}

bool RenderTexture::WriteToFile(const std::string& name, Format format) {
  if (!IsPlainFileName(name)) {
    LogError("RenderTexture: refusing to save to \"%s\": not a plain file name", name.c_str());
    return false;
  }
  const std::string path = FileUtils::Get().GetWritablePath() + name;
  std::vector<uint8_t> bytes;
  if (format == Format::kJpeg) {
    // The encoder takes the rows bottom first, so they are neither flipped
    // nor copied.
    std::vector<uint8_t> rows;
    device_->BindTarget(target_);
    const bool read = ReadStraightRows(*device_, width_, height_, &rows);
    device_->BindTarget(0);
    if (read) bytes = formats::EncodeJpegRgba(rows.data(), width_, height_, true, 90);
  } else if (std::optional<formats::Image> image = ReadImage()) {
    bytes = formats::EncodePng(*image);
  }
  // Empty bytes stand for a failed read or a failed encoding, and no file is written then.
  const bool ok = !bytes.empty() && FileUtils::WriteFileAtomically(path, bytes, 0644);
  if (!ok) LogError("RenderTexture: cannot write %s", path.c_str());
  return ok;
}

void RenderTexture::FinishSave(const std::string& name, Format format,
                               const SaveCallback& callback) {
  const std::string path = FileUtils::Get().GetWritablePath() + name;
  const bool ok = WriteToFile(name, format);
  Director::Get().Post([this, path, ok, callback] {
    if (callback) callback(this, path, ok);
    // Comes last because it may destroy this object.
    Release();
  });
}

bool RenderTexture::Restore() {
  // The old handle is overwritten, not deleted, because it belonged to the lost context.
  target_ = device_->CreateTarget(width_, height_);
  Texture* texture = sprite_ ? sprite_->GetTexture() : nullptr;
  if (target_ == 0) {
    LogError("RenderTexture: the device has no %dx%d target after the context was lost", width_,
             height_);
    // Keeps the texture from naming a handle of the old context.
    if (texture) texture->ReplaceHandle(0);
    return false;
  }
  // The Texture object stays the same, so whoever points to it shows the new target.
  if (texture) texture->ReplaceHandle(device_->GetTargetTexture(target_));
  device_->BindTarget(target_);
  device_->Clear({0, 0, 0, 0});
  device_->BindTarget(0);
  return true;
}

size_t RenderTexture::RestoreAll(const RenderDevice* device) {
  size_t failed = 0;
  for (RenderTexture* r :
       Live().On(device, [](const RenderTexture* r) { return r->device_.get(); })) {
    if (!r->Restore()) ++failed;
  }
  return failed;
}

void RenderTexture::Draw(Renderer& renderer, const Affine& world) {
  sprite_->Visit(renderer, world, true);
}

}  // namespace zk
