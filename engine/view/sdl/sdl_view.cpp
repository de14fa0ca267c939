/*
 * Opens an SDL window with an OpenGL ES 2.0 context and builds the render device and batching
 * renderer on top of it. Creation runs in a fixed order, window, context, device, renderer, since
 * each step needs the one before, and the destructor undoes it in reverse. Between the two, a
 * frame makes the view current, which also picks up a new window size, and ends with a buffer
 * swap.
 */
#include "engine/view/sdl/sdl_view.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/program_cache.h"

namespace zk {

std::unique_ptr<SdlView> SdlView::Create(const std::string& title, const ContextAttributes& attrs,
                                         const Options& options, std::string* error) {
  std::string ignored;
  // Callers may pass null; pointing at a local string lets the failure paths below write without
  // checking.
  if (!error) error = &ignored;
  // Without EGL, X11 refuses a GLES context ("GLXBadFBConfig").
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("SDL: cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  // One reference of our own keeps the GL driver loaded for the rest of the
  // process: SDL unloads it with the last window, and the driver's one-time
  // allocations would then show up as leaks.
  static const bool gl_loaded = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)gl_loaded;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
  // A sample count of 4 asks for one multisample buffer with 4 samples; 0 turns both off.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisampling > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisampling);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // Held by the unique_ptr from here on, so an early return runs the destructor, which skips
  // whatever was not made yet.
  std::unique_ptr<SdlView> view(new SdlView());
  view->title_ = title;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  view->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(options.frame.width),
                                   static_cast<int>(options.frame.height), flags);
  if (!view->window_) {
    *error = std::string("SDL: cannot create the window: ") + SDL_GetError();
    return nullptr;
  }
  view->context_ = SDL_GL_CreateContext(view->window_);
  if (!view->context_) {
    *error = std::string("SDL: cannot create an OpenGL ES 2.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(view->window_, view->context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  view->device_ = std::make_shared<gl::GlDevice>();
  SetCurrentDevice(view->device_);
  view->renderer_ = std::make_unique<BatchRenderer>(view->device_, view->GetFrameSize());
  return view;
}

SdlView::~SdlView() {
  // GL objects can be deleted only while their context is current, so this comes before the
  // context goes. The device is shared and may outlive the view, hence the mark.
  if (device_) {
    MakeCurrent();
    renderer_.reset();
    if (GetCurrentDevice() == device_) {
      ProgramCache::Get().RemoveAll();
      SetCurrentDevice(nullptr);
    }
    device_->MarkContextLost();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

Size SdlView::GetFrameSize() const {
  int w = 0, h = 0;
  // Pixels, not window units: at a display scale of 2, a 768 x 1024 window gives 1536 x 2048.
  // Without a window the size is 0 x 0.
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlView::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, context_);
  SetCurrentDevice(device_);
  // A resized window draws at its new size from this frame on.
  if (renderer_ && !(renderer_->GetSurfaceSize() == GetFrameSize())) {
    renderer_->SetSurfaceSize(GetFrameSize());
  }
}

void SdlView::Present() {
  SDL_GL_SwapWindow(window_);
}

ViewFactory MakeSdlViewFactory(SdlView::Options options) {
  // The options are captured by value, so the factory can outlive the caller's copy.
  return
      [options](const std::string& title, const ContextAttributes& attrs) -> std::unique_ptr<View> {
        std::string error;
        std::unique_ptr<SdlView> view = SdlView::Create(title, attrs, options, &error);
        if (!view) LogError("%s", error.c_str());
        return view;
      };
}

}  // namespace zk
