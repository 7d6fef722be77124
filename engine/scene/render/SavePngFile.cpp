/*
 * Turns raw RGBA pixels into PNG bytes in memory and then hands them to a file replacement.
 * EncodePng wraps the pixels in an SDL surface and gives SDL_image a custom stream whose callbacks
 * append to a local string. A failed encode yields an empty string, at which SavePngFile returns
 * before touching the file.
 */
#include "engine/scene/render/SavePngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/files/ReplaceFile.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

// An SDL stream that appends whatever is written to a string.
size_t AppendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  // SDL expects the number of objects written, not bytes; a smaller number would signal an error.
  return count;
}

Sint64 StringSize(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

Sint64 StringSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  // PNG output is written front to back; only "where am I" is answered.
  if (offset == 0 && whence == RW_SEEK_CUR) return StringSize(stream);
  return -1;
}

int CloseNothing(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

std::string EncodePng(const uint8_t* rgba, int32_t width, int32_t height) {
  std::string bytes;
  if (rgba == nullptr || width <= 0 || height <= 0) {
    LogLine(LogLevel::Error) << "EncodePng: empty picture " << width << "x" << height;
    return bytes;
  }
  // The surface borrows the caller's pixels without copying, so freeing it leaves them alone. Rows
  // are tightly packed: a width of 100 gives a pitch of 400 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_RWops* stream = surface != nullptr ? SDL_AllocRW() : nullptr;
  if (stream == nullptr) {
    LogLine(LogLevel::Error) << "EncodePng: " << SDL_GetError();
    if (surface != nullptr) SDL_FreeSurface(surface);
    return bytes;
  }
  stream->size = StringSize;
  stream->seek = StringSeek;
  stream->read = nullptr;
  stream->write = AppendToString;
  stream->close = CloseNothing;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &bytes;
  // The last argument makes SDL_image close the stream, which frees it through CloseNothing.
  const int result = IMG_SavePNG_RW(surface, stream, 1);
  SDL_FreeSurface(surface);
  if (result != 0) {
    LogLine(LogLevel::Error) << "EncodePng: " << SDL_GetError();
    // Drops partial output, since callers recognise failure by emptiness.
    bytes.clear();
  }
  return bytes;
}

bool SavePngFile(const std::u16string& path, const uint8_t* rgba, int32_t width, int32_t height) {
  const std::string bytes = EncodePng(rgba, width, height);
  if (bytes.empty()) return false;
  return ReplaceFileContents(path, bytes);
}

}  // namespace qlx
