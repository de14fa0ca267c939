#include "engine/platform/sdl/sdl_message_box.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/message_box.h"
#include "tests/support/platform_skip.h"

namespace zk {
namespace {

class PlatformSdlMessageBox : public ::testing::Test {
 protected:
  void TearDown() override {
    SetMessageBoxBackend(nullptr);
    ClearShownMessageBoxes();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

// A headless run must never wait on a dialog: each of these returns at once
// (a hang here times the test out) and keeps the message recorded.
TEST_F(PlatformSdlMessageBox, NeverBlocksWithoutAUsableWindow) {
  sdl::InstallSdlMessageBox(nullptr);
  ShowMessageBox("no window", "t");

  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    ZK_SKIP_WITHOUT_PLATFORM(std::string("offscreen video: ") + SDL_GetError());
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  if (window == nullptr)
    ZK_SKIP_WITHOUT_PLATFORM(std::string("offscreen window: ") + SDL_GetError());
  sdl::InstallSdlMessageBox(window);
  ShowMessageBox("offscreen driver", "t");
  SDL_DestroyWindow(window);
  ShowMessageBox("window gone", "t");

  EXPECT_EQ(GetShownMessageBoxes(),
            (std::vector<MessageBoxRecord>{
                {"no window", "t"}, {"offscreen driver", "t"}, {"window gone", "t"}}));
}

}  // namespace
}  // namespace zk
