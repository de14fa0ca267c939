// Shows engine message boxes in a real SDL dialog on the desktop runner.
#pragma once

struct SDL_Window;

namespace zk::sdl {

// Installs a backend that shows each message over `window` with
// SDL_ShowSimpleMessageBox. The dialog is modal, so install it only in
// interactive runs. Nothing is shown once the window is gone, or under the
// "offscreen" and "dummy" video drivers.
void InstallSdlMessageBox(SDL_Window* window);

}  // namespace zk::sdl
