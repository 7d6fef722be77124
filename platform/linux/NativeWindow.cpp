/*
 * Gives the X11 window id of an SDL window, or 0 for a null window, a failed query or another
 * window system.
 */
#include "platform/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace qlx::platform {

uint64_t GetNativeWindowId(SDL_Window* window) {
  if (window == nullptr) return 0;
  SDL_SysWMinfo info;
  // SDL checks this version before it fills the structure, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<uint64_t>(info.info.x11.window);
#endif
  return 0;
}

}  // namespace qlx::platform
