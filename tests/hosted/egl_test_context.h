// A GL context the test makes current itself, as a device's GLSurfaceView
// does before it calls the engine: Mesa's surfaceless EGL display, an
// OpenGL ES 2.0 context (RGBA 8888, depth 24, stencil 8) and a pbuffer.
// Destroying it loses every GL object made in it.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zk::hosted_testing {

// Makes a GL context that can be lost and made again on one object. Create opens the display if
// needed, picks a config, makes the context and the pbuffer and binds them to the calling thread.
// Destroy drops the context and the pbuffer but keeps the display, so the next Create starts from
// there. ReadPixels relies on the context being current on its thread and on the size stored by
// the last successful Create.
class EglTestContext {
 public:
  EglTestContext() = default;
  ~EglTestContext() { Destroy(); }
  EglTestContext(const EglTestContext&) = delete;
  EglTestContext& operator=(const EglTestContext&) = delete;

  // Makes a new context and pbuffer current on the calling thread.
  bool Create(int width, int height, std::string* error) {
    if (!OpenDisplay(error)) return false;
    // EGL takes the colour, depth and stencil sizes as minimums, and EGL_NONE ends the list.
    const EGLint config_attribs[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     24,
                                     EGL_STENCIL_SIZE,
                                     8,
                                     EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches and then reports a count of 0, so both
    // are checked.
    if (!eglChooseConfig(display_, config_attribs, &config, 1, &count) || count < 1) {
      *error = "no EGL config";
      return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint context_attribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // EGL_NO_CONTEXT as the share context means that no objects carry over from an earlier
    // context.
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, context_attribs);
    if (context_ == EGL_NO_CONTEXT) {
      *error = "no GLES2 context";
      return false;
    }
    const EGLint surface_attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, surface_attribs);
    // The context is already stored in context_, so a later Destroy frees it even though Create
    // fails here.
    if (surface_ == EGL_NO_SURFACE) {
      *error = "no pbuffer";
      return false;
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
      *error = "cannot make the context current";
      return false;
    }
    width_ = width;
    height_ = height;
    return true;
  }

  void Destroy() {
    if (display_ == EGL_NO_DISPLAY) return;
    // The context is released first because EGL puts off destroying a context or surface while it
    // is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // With the handles reset, a second call, such as the destructor's after an explicit Destroy,
    // has nothing left to free.
    surface_ = EGL_NO_SURFACE;
    context_ = EGL_NO_CONTEXT;
  }

  bool IsCurrent() const { return context_ != EGL_NO_CONTEXT; }

  // The default framebuffer, RGBA, bottom row first.
  std::vector<uint8_t> ReadPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    // A render texture may have left its own framebuffer bound. Framebuffer 0 stays bound after
    // the read.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

 private:
  bool OpenDisplay(std::string* error) {
    // A second Create ends here and uses the display that is already initialised.
    if (display_ != EGL_NO_DISPLAY) return true;
    auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!get_platform_display) {
      *error = "no eglGetPlatformDisplayEXT";
      return false;
    }
    display_ = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) {
      // Resetting the handle makes the next call try again; otherwise the check at the top would
      // report an uninitialised display as open.
      display_ = EGL_NO_DISPLAY;
      *error = "no surfaceless EGL display";
      return false;
    }
    return true;
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace zk::hosted_testing
