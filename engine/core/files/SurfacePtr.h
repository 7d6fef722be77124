#pragma once

#include <memory>

struct SDL_Surface;

namespace qlx {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};

// An owned SDL surface.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace qlx
