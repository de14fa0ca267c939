// A desktop window: SDL2 with an OpenGL ES 2.0 context (through EGL on X11).
// Owns the GL device and the batching renderer; vsync is off unless asked.
#pragma once

#include <memory>
#include <string>

#include "engine/core/view.h"
#include "engine/render/batch_renderer.h"
#include "engine/render/render_device.h"

struct SDL_Window;

namespace zk {

class SdlView : public View {
 public:
  struct Options {
    Size frame{768, 1024};
    bool resizable = true;
    bool vsync = false;
  };
  // nullptr with SDL's reason in *error when no window or context can be made.
  static std::unique_ptr<SdlView> Create(const std::string& title, const ContextAttributes& attrs,
                                         const Options& options, std::string* error);
  ~SdlView() override;
  SdlView(const SdlView&) = delete;
  SdlView& operator=(const SdlView&) = delete;

  // The drawable size in pixels (follows window resizes).
  Size GetFrameSize() const override;
  void MakeCurrent() override;
  void Present() override;
  Renderer* GetRenderer() override { return renderer_.get(); }
  const std::string& GetTitle() const override { return title_; }

  SDL_Window* GetWindow() const { return window_; }
  const std::shared_ptr<RenderDevice>& GetDevice() const { return device_; }

 private:
  SdlView() = default;

  std::string title_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  std::shared_ptr<RenderDevice> device_;
  std::unique_ptr<BatchRenderer> renderer_;
};

// A factory making windows with `options`; logs and gives nullptr on failure.
ViewFactory MakeSdlViewFactory(SdlView::Options options);

}  // namespace zk
