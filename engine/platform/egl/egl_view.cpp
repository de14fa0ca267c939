/*
 * Runs OpenGL ES 2.0 without a window by drawing into an EGL pbuffer. Create opens the display,
 * then makes config, context and surface, and only with the context current builds the device and
 * renderer; a failure at any step returns nullptr with a reason. Present paces the frames with one
 * fence carried over from the previous call. The destructor takes things down in reverse, GL
 * objects first while the context still lives, then the EGL objects.
 */
#include "engine/platform/egl/egl_view.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "engine/core/log.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/program_cache.h"

namespace zk {
namespace {

EGLDisplay OpenSurfacelessDisplay(std::string* error) {
  // An extension entry point has to be looked up at run time, and a null result is a normal answer
  // that means the platform cannot be used.
  auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_platform_display) {
    *error = "EGL: eglGetPlatformDisplayEXT is not available";
    return EGL_NO_DISPLAY;
  }
  EGLDisplay display =
      get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    *error = "EGL: no surfaceless display";
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    *error = "EGL: eglInitialize failed (EGL error " + std::to_string(eglGetError()) + ")";
    return EGL_NO_DISPLAY;
  }
  return display;
}

bool HasFenceSync(EGLDisplay display) {
  const char* all = eglQueryString(display, EGL_EXTENSIONS);
  if (!all) return false;
  // The added spaces make this a whole-word search that also matches the first and last names; a
  // longer name that merely contains this one does not count.
  const std::string list = std::string(" ") + all + " ";
  return list.find(" EGL_KHR_fence_sync ") != std::string::npos &&
         eglGetProcAddress("eglCreateSyncKHR") && eglGetProcAddress("eglClientWaitSyncKHR") &&
         eglGetProcAddress("eglDestroySyncKHR");
}

}  // namespace

std::unique_ptr<EglView> EglView::Create(Size frame, const std::string& title,
                                         const ContextAttributes& attrs, std::string* error) {
  // Gives the code below a place to write when the caller passes no error string, so no later step
  // has to test for null.
  std::string ignored;
  if (!error) error = &ignored;
  if (frame.width < 1 || frame.height < 1) {
    *error = "EGL: bad frame size";
    return nullptr;
  }
  EGLDisplay display = OpenSurfacelessDisplay(error);
  if (display == EGL_NO_DISPLAY) return nullptr;
  // From here the view owns what is made: each early return below runs the destructor, which frees
  // whatever context or surface exists by then.
  std::unique_ptr<EglView> view(new EglView());
  view->display_ = display;
  view->frame_ = frame;
  view->title_ = title;

  // Colour, depth and stencil sizes are minimums, so the chosen config may have more bits than
  // asked for. With multisampling 4 the last pairs ask for 1 sample buffer and 4 samples, with 0
  // for none.
  const EGLint config_attribs[] = {
      EGL_SURFACE_TYPE,   EGL_PBUFFER_BIT,     EGL_RENDERABLE_TYPE,
      EGL_OPENGL_ES2_BIT, EGL_RED_SIZE,        attrs.red,
      EGL_GREEN_SIZE,     attrs.green,         EGL_BLUE_SIZE,
      attrs.blue,         EGL_ALPHA_SIZE,      attrs.alpha,
      EGL_DEPTH_SIZE,     attrs.depth,         EGL_STENCIL_SIZE,
      attrs.stencil,      EGL_SAMPLE_BUFFERS,  attrs.multisampling > 0 ? 1 : 0,
      EGL_SAMPLES,        attrs.multisampling, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
  if (!eglChooseConfig(display, config_attribs, &config, 1, &count) || count < 1) {
    *error = "EGL: no pbuffer config for the requested context attributes";
    return nullptr;
  }
  // eglCreateContext makes a context for the API bound on this thread, so this must come before
  // it.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    *error = "EGL: cannot bind the OpenGL ES API";
    return nullptr;
  }
  const EGLint context_attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  view->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attribs);
  if (view->context_ == EGL_NO_CONTEXT) {
    // Failed handles are stored as nullptr because the destructor tests for that before destroying
    // them.
    view->context_ = nullptr;
    *error = "EGL: cannot create an OpenGL ES 2.0 context";
    return nullptr;
  }
  const EGLint surface_attribs[] = {EGL_WIDTH, static_cast<EGLint>(frame.width), EGL_HEIGHT,
                                    static_cast<EGLint>(frame.height), EGL_NONE};
  view->surface_ = eglCreatePbufferSurface(display, config, surface_attribs);
  if (view->surface_ == EGL_NO_SURFACE) {
    view->surface_ = nullptr;
    *error = "EGL: cannot create a pbuffer of the frame size";
    return nullptr;
  }
  if (!eglMakeCurrent(display, view->surface_, view->surface_, view->context_)) {
    *error = "EGL: cannot make the context current";
    return nullptr;
  }
  view->has_fences_ = HasFenceSync(display);
  // Built only now that a context is current. A non-null device_ also tells the destructor that GL
  // work was set up and must be undone.
  view->device_ = std::make_shared<gl::GlDevice>();
  SetCurrentDevice(view->device_);
  view->renderer_ = std::make_unique<BatchRenderer>(view->device_, frame);
  return view;
}

EglView::~EglView() {
  // The fence belongs to the display and not to the device, so it is released on its own. One
  // exists only if Present found fences usable, so the entry point is there.
  if (frame_fence_) {
    auto destroy =
        reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    destroy(display_, static_cast<EGLSyncKHR>(frame_fence_));
  }
  if (device_) {
    // Another view may be current, and the renderer's GL objects must be released in the context
    // that holds them.
    MakeCurrent();
    renderer_.reset();
    // Programs compiled on this context go with it.
    if (GetCurrentDevice() == device_) {
      ProgramCache::Get().RemoveAll();
      SetCurrentDevice(nullptr);
    }
    // The device is shared and can outlive this view, so it is marked before its context is
    // destroyed below.
    device_->MarkContextLost();
  }
  if (display_) {
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised for the process: views come and go (one
    // per test), and the driver's own teardown does not free everything.
  }
}

// Switches the GL context and the engine's current device together; changing just one would send
// the engine's calls for this device to another view's context.
void EglView::MakeCurrent() {
  eglMakeCurrent(display_, surface_, surface_, context_);
  SetCurrentDevice(device_);
}

void EglView::Present() {
  // Swapping a pbuffer does nothing, not even a flush, and unlike a window's
  // swap it never waits for the driver. Without both the driver queues frame
  // after frame (and the memory each holds) faster than it draws them, and
  // an idle screen grows without end. So each frame is flushed, and the
  // previous frame must be finished before this one is handed over, as a
  // double-buffered window would do.
  if (!has_fences_) {
    glFinish();
    eglSwapBuffers(display_, surface_);
    return;
  }
  static const auto create =
      reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
  static const auto wait =
      reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
  static const auto destroy =
      reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
  // The fence is created before the flush so that the flush submits it along with the frame.
  // Presenting frame 5 therefore makes fence 5, flushes, then waits for fence 4, which leaves at
  // most one presented frame unfinished.
  EGLSyncKHR fence = create(display_, EGL_SYNC_FENCE_KHR, nullptr);
  glFlush();
  if (frame_fence_) {
    auto previous = static_cast<EGLSyncKHR>(frame_fence_);
    wait(display_, previous, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
    destroy(display_, previous);
  }
  frame_fence_ = fence == EGL_NO_SYNC_KHR ? nullptr : fence;
  // If no fence could be made, the next call would have nothing to wait for, so this frame is
  // finished here instead.
  if (!frame_fence_) glFinish();
  eglSwapBuffers(display_, surface_);
}

// Needs a current context: glGetString returns null without one, and "?" then stands in for the
// missing part.
std::string EglView::GetDriverDescription() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "?") + " / " + (renderer ? renderer : "?");
}

ViewFactory MakeEglViewFactory(Size frame) {
  // The frame size is captured by value, so the factory can be kept and called after this function
  // returns.
  return
      [frame](const std::string& title, const ContextAttributes& attrs) -> std::unique_ptr<View> {
        std::string error;
        std::unique_ptr<EglView> view = EglView::Create(frame, title, attrs, &error);
        if (!view) LogError("%s", error.c_str());
        return view;
      };
}

}  // namespace zk
