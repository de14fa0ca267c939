// The view of a host that owns the GL context itself (a device's
// GLSurfaceView): the context is already current on the calling thread when
// the engine draws, and the host swaps the buffers. The view only keeps the
// frame size, the GLES2 device and the renderer.
#pragma once

#include <memory>
#include <string>

#include "engine/core/view.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/context_restore.h"
#include "engine/render/render_device.h"

namespace zk {

class HostedGlView : public View {
 public:
  // A context must be current on the calling thread.
  HostedGlView(Size frame, std::string title);
  ~HostedGlView() override;
  HostedGlView(const HostedGlView&) = delete;
  HostedGlView& operator=(const HostedGlView&) = delete;

  Size GetFrameSize() const override { return frame_; }
  // The context is the host's: only the device becomes the current one.
  void MakeCurrent() override;
  void Present() override {}  // the host swaps
  Renderer* GetRenderer() override { return renderer_.get(); }
  const std::string& GetTitle() const override { return title_; }

  void SetFrameSize(Size frame);
  // The old context is gone and a new one is current: every GL object of
  // this view's device is made again.
  RestoreReport OnContextRecreated();

  const std::shared_ptr<RenderDevice>& GetDevice() const { return device_; }
  BatchRenderer& GetBatchRenderer() { return *renderer_; }

 private:
  Size frame_;
  std::string title_;
  std::shared_ptr<RenderDevice> device_;
  std::unique_ptr<BatchRenderer> renderer_;
};

}  // namespace zk
