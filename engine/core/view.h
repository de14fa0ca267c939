// The rendering surface as the director sees it: a frame size and a place to
// present frames. Backends (EGL pbuffer, SDL window, a device's surface)
// implement it; the core never touches a graphics API.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace zk {

class Renderer;

// Rendering-context attributes requested before a surface is created.
struct ContextAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
  bool operator==(const ContextAttributes&) const = default;
};

class View {
 public:
  virtual ~View() = default;
  virtual Size GetFrameSize() const = 0;
  virtual void MakeCurrent() {}
  virtual void Present() {}
  // The renderer drawing into this view (owned by the view).
  virtual Renderer* GetRenderer() = 0;
  virtual const std::string& GetTitle() const = 0;
};

// Creates a view with a title when an application asks for one; installed by
// the platform layer (a desktop backend, a test).
using ViewFactory =
    std::function<std::unique_ptr<View>(const std::string& title, const ContextAttributes& attrs)>;
void SetViewFactory(ViewFactory factory);
const ViewFactory& GetViewFactory();

}  // namespace zk
