/*
 * Registers a message box backend that puts each engine message in a modal SDL dialog over one
 * window. The window is looked up by id for each message, so the callback owns nothing, and a
 * message is dropped when no window or only a headless driver is there.
 */
#include "engine/platform/sdl/sdl_message_box.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/message_box.h"

namespace zk::sdl {
namespace {

// A null name means that no video driver is initialised, which counts as headless too.
bool IsHeadlessVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "dummy") == 0;
}

}  // namespace

void InstallSdlMessageBox(SDL_Window* window) {
  // The id, not the pointer, is kept: a destroyed window then reads as absent
  // instead of dangling.
  const Uint32 window_id = window != nullptr ? SDL_GetWindowID(window) : 0;
  SetMessageBoxBackend([window_id](const std::string& message, const std::string& title) {
    if (window_id == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0 || IsHeadlessVideoDriver()) return;
    SDL_Window* target = SDL_GetWindowFromID(window_id);
    if (target == nullptr) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                 target) != 0) {
      Logf(LogLevel::kWarning, "engine", "cannot show message box: %s", SDL_GetError());
    }
  });
}

}  // namespace zk::sdl
