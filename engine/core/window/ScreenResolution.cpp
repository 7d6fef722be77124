/*
 * Reads the modes of display 0 from SDL in the constructor and keeps what FilterDisplayModes
 * leaves of them, which IsSupported then searches. The bounds live in a function-local static
 * outside the instance, so they can be set before the instance exists. Setting them later changes
 * what GetBounds answers but not the modes already held.
 */
#include "engine/core/window/ScreenResolution.h"

#include <SDL.h>

#include "engine/core/base/Singleton.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/Win32Error.h"

namespace qlx {

namespace {

DisplayModeBounds& Bounds() {
  static DisplayModeBounds bounds;
  return bounds;
}

constexpr const char* kOrigin = "ScreenResolution::ScreenResolution";

}  // namespace

ScreenResolution& ScreenResolution::Instance() { return Singleton<ScreenResolution>::Instance(); }

void ScreenResolution::SetBounds(const DisplayModeBounds& bounds) { Bounds() = bounds; }

const DisplayModeBounds& ScreenResolution::GetBounds() { return Bounds(); }

void ScreenResolution::ResetBoundsForTest() { Bounds() = DisplayModeBounds(); }

ScreenResolution::ScreenResolution() {
  // Reference-counted, so a running window's video subsystem survives the matching quit below.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogLine(LogLevel::Error) << kOrigin << ": SDL_VideoInit failed: " << GetSDLError();
    // Leaves modes_ empty, so IsSupported answers false for every size.
    return;
  }
  // The minimum size stands in for the desktop when SDL cannot report it, so the filter still gets
  // a size to work with.
  const DisplayModeBounds& bounds = Bounds();
  int32_t desktop_width = bounds.min_width;
  int32_t desktop_height = bounds.min_height;
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
    LogLine(LogLevel::Error) << kOrigin << ": SDL_GetDesktopDisplayMode failed: " << GetSDLError();
  } else {
    desktop_width = desktop.w;
    desktop_height = desktop.h;
    LogLine(LogLevel::Info) << kOrigin << ": Desktop: " << int32_t(desktop.w) << "x" << int32_t(desktop.h)
                            << " " << int32_t(desktop.refresh_rate) << "Hz";
  }
  std::vector<DisplayMode> listed;
  const int count = SDL_GetNumDisplayModes(0);
  // SDL answers a negative count on failure; the loop below then does not run and the filter gets
  // an empty list.
  if (count < 1) LogLine(LogLevel::Error) << kOrigin << ": SDL_GetNumDisplayModes failed: " << GetSDLError();
  for (int index = 0; index < count; ++index) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, index, &mode) != 0) {
      LogLine(LogLevel::Error) << kOrigin << ": SDL_GetDisplayMode failed: " << GetSDLError();
      // One unreadable mode is left out and the rest are still read.
      continue;
    }
    listed.push_back({mode.w, mode.h, mode.refresh_rate});
  }
  modes_ = FilterDisplayModes(listed, desktop_width, desktop_height, bounds);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool ScreenResolution::IsSupported(int32_t width, int32_t height) const {
  for (const DisplayMode& mode : modes_) {
    if (mode.width == width && mode.height == height) return true;
  }
  return false;
}

}  // namespace qlx
