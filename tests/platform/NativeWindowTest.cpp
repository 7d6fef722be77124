/*
 * Checks that GetNativeWindowId gives a non-zero id for an X11 window and 0 where there is none.
 */
#include "platform/NativeWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/support/Display.h"

namespace qlx::platform {
namespace {

TEST(NativeWindow, NoWindowHasNoId) { EXPECT_EQ(GetNativeWindowId(nullptr), 0u); }

TEST(NativeWindow, ADummyWindowHasNoX11Id) {
  // Must come before the video start, which picks the driver; override priority also beats an
  // SDL_VIDEODRIVER from the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_EQ(GetNativeWindowId(window), 0u);
  SDL_DestroyWindow(window);
  // Shuts video down, so the next test's start chooses its driver afresh.
  SDL_Quit();
}

TEST(NativeWindowGl, AnX11WindowHasItsId) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_NE(GetNativeWindowId(window), 0u);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace
}  // namespace qlx::platform
