#include "engine/platform/hosted/hosted_gl_view.h"

#include "engine/render/gl/gl_device.h"
#include "engine/render/program_cache.h"

namespace zk {

HostedGlView::HostedGlView(Size frame, std::string title)
    : frame_(frame), title_(std::move(title)), device_(std::make_shared<gl::GlDevice>()) {
  SetCurrentDevice(device_);
  renderer_ = std::make_unique<BatchRenderer>(device_, frame);
}

HostedGlView::~HostedGlView() {
  renderer_.reset();
  // Programs compiled for this device go with the view; the context is the
  // host's, which may already have dropped it.
  if (GetCurrentDevice() == device_) {
    ProgramCache::Get().RemoveAll();
    SetCurrentDevice(nullptr);
  }
  device_->MarkContextLost();
}

void HostedGlView::MakeCurrent() {
  SetCurrentDevice(device_);
}

void HostedGlView::SetFrameSize(Size frame) {
  frame_ = frame;
  renderer_->SetSurfaceSize(frame);
}

RestoreReport HostedGlView::OnContextRecreated() {
  SetCurrentDevice(device_);
  renderer_->OnContextRecreated();
  return RecreateDeviceObjects(*device_);
}

}  // namespace zk
