// A headless view: Mesa's surfaceless EGL platform, an OpenGL ES 2.0 context
// and a pbuffer of the frame size. Owns the GL device and the batching
// renderer, and makes its device the current one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/view.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/render_device.h"

namespace zk {

class EglView : public View {
 public:
  // nullptr with the reason in *error when EGL or the config is unavailable.
  static std::unique_ptr<EglView> Create(Size frame, const std::string& title,
                                         const ContextAttributes& attrs, std::string* error);
  ~EglView() override;
  EglView(const EglView&) = delete;
  EglView& operator=(const EglView&) = delete;

  Size GetFrameSize() const override { return frame_; }
  void MakeCurrent() override;
  void Present() override;
  Renderer* GetRenderer() override { return renderer_.get(); }
  const std::string& GetTitle() const override { return title_; }

  BatchRenderer& GetBatchRenderer() { return *renderer_; }
  const std::shared_ptr<RenderDevice>& GetDevice() const { return device_; }
  // The driver's GL_VERSION / GL_RENDERER strings.
  std::string GetDriverDescription() const;

 private:
  EglView() = default;

  Size frame_;
  std::string title_;
  void* display_ = nullptr;  // EGLDisplay
  void* context_ = nullptr;  // EGLContext
  void* surface_ = nullptr;  // EGLSurface
  // The fence after the last presented frame (EGLSyncKHR), and whether the
  // display can make fences at all.
  void* frame_fence_ = nullptr;
  bool has_fences_ = false;
  std::shared_ptr<RenderDevice> device_;
  std::unique_ptr<BatchRenderer> renderer_;
};

// A factory making headless views of `frame` size; it logs and gives nullptr
// when EGL cannot start.
ViewFactory MakeEglViewFactory(Size frame);

}  // namespace zk
