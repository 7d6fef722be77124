/*
 * Loads an image resource through the pack table, decodes it with SDL_image and pads it to
 * power-of-two sides where needed. The encoded bytes, the decoded surface and the padded one are
 * each released by their owner, so the early returns need no cleanup.
 */
#include "engine/core/files/ResourceSurface.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/base/NextPowerOfTwo.h"
#include "engine/core/files/ResourcePackTable.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {

// A power of two has a single bit set, so subtracting 1 clears it: 64 & 63 is 0, but 96 & 95 is
// 64.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

void LogDecodeFailure(const std::string& path, const char* error) {
  LogLine(LogLevel::Error) << "QlxEngine::GetSurface"
                           << " failed: " << path << ", error: " << error;
}

}  // namespace

SurfacePtr LoadResourceSurface(const ResourcePackTable& packs, const std::string& path) {
  auto bytes = packs.Load(path);
  if (!bytes) {
    LogLine(LogLevel::Error) << "QlxEngine::GetSurface"
                             << " failed: " << path;
    return nullptr;
  }
  // SDL reads from this memory without copying it, so the bytes must live until decoding is done.
  // The cast to int holds because Load refuses anything above 256 MiB.
  SDL_RWops* memory = SDL_RWFromConstMem(bytes->data(), int(bytes->size()));
  SurfacePtr decoded;
  if (memory != nullptr) {
    // The tests are case-sensitive and match anywhere in the path.
    if (path.find(".png") != std::string::npos) {
      decoded.reset(IMG_LoadPNG_RW(memory));
    } else if (path.find(".jpg") != std::string::npos) {
      decoded.reset(IMG_LoadJPG_RW(memory));
    } else {
      SDL_SetError("no decoder for this file type");
    }
    SDL_RWclose(memory);
  }
  bytes.reset();
  if (!decoded) {
    LogDecodeFailure(path, SDL_GetError());
    return nullptr;
  }
  // 8192 is itself a power of two, so rounding up an accepted side cannot exceed it.
  if (decoded->w > kMaxSurfaceSide || decoded->h > kMaxSurfaceSide) {
    LogDecodeFailure(path, "image larger than 8192 pixels");
    return nullptr;
  }
  // Returned in the decoder's own pixel format; only padded images get the 32-bit layout below.
  if (IsPowerOfTwo(decoded->w) && IsPowerOfTwo(decoded->h)) return decoded;

  LogLine(LogLevel::Warning) << "QlxEngine::GetSurface: " << path << ": size " << int32_t(decoded->w) << "x"
                             << int32_t(decoded->h) << " is not a degree of 2!";
  // An image of 300x200 gets a 512x256 surface. The masks put red in the lowest byte and alpha in
  // the highest.
  SurfacePtr padded(SDL_CreateRGBSurface(0, NextPowerOfTwo(decoded->w), NextPowerOfTwo(decoded->h), 32,
                                         0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000));
  if (!padded) {
    LogLine(LogLevel::Error) << "SDL_CreateRGBSurface failed: " << SDL_GetError();
    // Without a padded surface the caller gets the decoded image at its own size rather than null.
    return decoded;
  }
  // Copy the pixels as they are: the padding stays transparent black.
  SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE);
  SDL_Rect area{0, 0, decoded->w, decoded->h};
  if (SDL_BlitSurface(decoded.get(), &area, padded.get(), nullptr) != 0) {
    LogLine(LogLevel::Error) << "SDL_BlitSurface failed: " << SDL_GetError();
    return decoded;
  }
  return padded;
}

}  // namespace qlx
