/*
 * Reduces a picture to its size, a checksum of its bytes and its single visible colour, if it has
 * one. OfFile has the renderer load a texture, converts it to RGBA bytes and passes them to
 * OfPixels. Its results stay in a map shared by all callers under one lock, failures included, so
 * a name that once gave no print is not tried again.
 */
#include "client/app/LookPrint.h"

#include <SDL.h>
#include <zlib.h>

#include <mutex>
#include <unordered_map>

#include "engine/scene/render/QuadRenderer.h"

namespace qlx {

LookPrint LookPrint::OfPixels(const uint8_t* rgba, int32_t width, int32_t height) {
  LookPrint print;
  print.width = width;
  print.height = height;
  // Missing or empty pixels give a print with the size as passed, a zero checksum and no flat
  // colour.
  if (rgba == nullptr || width <= 0 || height <= 0) return print;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths of 32 bits: row by row.
  for (int32_t y = 0; y < height; ++y) {
    crc = crc32(crc, rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                static_cast<uInt>(static_cast<size_t>(width) * 4));
  }
  print.crc = static_cast<uint32_t>(crc);
  std::optional<uint32_t> colour;
  bool one = true;
  for (size_t i = 0; i < count && one; ++i) {
    const uint8_t* pixel = rgba + i * 4;
    // Pixels below half alpha count in the checksum but not for the colour. If none shows, colour
    // stays unset and so does flat.
    if (pixel[3] < 128) continue;
    const uint32_t rgb = (uint32_t{pixel[0]} << 16) | (uint32_t{pixel[1]} << 8) | pixel[2];
    if (colour && *colour != rgb) one = false;
    colour = rgb;
  }
  if (one) print.flat = colour;
  return print;
}

std::optional<LookPrint> LookPrint::OfFile(const std::string& textureName) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::optional<LookPrint>> known;
  // Held through the load as well, so two threads asking for one new name cannot both read the
  // file.
  const std::lock_guard<std::mutex> guard(lock);
  if (const auto found = known.find(textureName); found != known.end()) return found->second;
  std::optional<LookPrint> print;
  const QuadRenderer* renderer = QuadRenderer::Get();
  SDL_Surface* surface = renderer != nullptr ? renderer->LoadSurface(textureName) : nullptr;
  if (surface != nullptr) {
    // RGBA32 means the byte order R, G, B, A on any endianness, which OfPixels relies on.
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
      if (SDL_LockSurface(rgba) == 0) {
        // OfPixels steps by width × 4 bytes, so a surface with padded rows gets no print.
        if (rgba->pitch == rgba->w * 4)
          print = OfPixels(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h);
        SDL_UnlockSurface(rgba);
      }
      SDL_FreeSurface(rgba);
    }
    SDL_FreeSurface(surface);
  }
  known.emplace(textureName, print);
  return print;
}

}  // namespace qlx
