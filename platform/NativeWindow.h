#pragma once

#include <cstdint>

struct SDL_Window;

namespace qlx::platform {

// The X11 window id of an SDL window; 0 for no window or another windowing system.
uint64_t GetNativeWindowId(SDL_Window* window);

}  // namespace qlx::platform
