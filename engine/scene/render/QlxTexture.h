#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Counted.h"

struct SDL_Surface;

namespace qlx {

// One GL texture with the SDL surface it came from: a file texture (loaded by name, unloaded when idle)
// or a sized canvas that keeps its surface.
class QlxTexture : public Counted {
 public:
  static constexpr int64_t kIdleLimitMs = 10000;

  // From a resource path: loads the surface through the renderer and uploads it. A path that does not
  // load gives a texture without surface and GL name that keeps that state.
  explicit QlxTexture(const std::string& name);
  // A canvas of at least width × height pixels (each rounded up to a power of two), 32 bits, red lowest.
  QlxTexture(int32_t width, int32_t height);
  ~QlxTexture() override;

  QlxTexture(const QlxTexture&) = delete;
  QlxTexture& operator=(const QlxTexture&) = delete;

  // Uploads the surface as a new GL texture.
  void create_from_surface();

  // The address of pixel (x, y) of the surface, locked for reading or writing; null when already locked
  // or when no address can be given (then the texture stays unlocked).
  uint8_t* Lock(bool readOnly, int32_t x, int32_t y);
  // Ends a lock; a write lock of a kept surface uploads it again.
  void Unlock();
  // Marks the texture used now and brings back an unloaded file texture.
  void Touch();
  // Keeps the surface in memory from now on (the CPU reads or writes it).
  void KeepSurface();
  // Unloads an idle file texture when unloading is on; answers whether it is unloaded now.
  bool UnloadIfIdle();
  void ReleaseGLTexture();
  void FreeSurface();

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  uint32_t GetGLTexture() const { return glTexture_; }
  const std::string& GetName() const { return name_; }
  bool IsFromFile() const { return fromFile_; }
  // A texture named by a path whose picture did not load.
  bool IsMissing() const { return !name_.empty() && !fromFile_; }
  bool IsSurfaceKept() const { return keepSurface_; }
  int32_t GetLockState() const { return lockState_; }
  SDL_Surface* GetSurface() const { return surface_; }
  int64_t GetLastUse() const { return lastUse_; }
  // Counts the uploads of the pixels; another value means the texture may show something else.
  uint32_t GetRevision() const { return revision_; }

  // The process-wide unload switch (off until start-up turns it on).
  static void SetUnloadEnabled(bool enabled);
  static bool IsUnloadEnabled();

 private:
  // Gives the surface the layout GL ES can take (32-bit, red lowest, tightly packed rows); false when the
  // surface cannot be converted.
  bool PrepareSurface(uint32_t& format);

  SDL_Surface* surface_ = nullptr;
  std::string name_;
  bool fromFile_ = false;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool keepSurface_ = false;
  int32_t lockState_ = 0;  // 0 unlocked, 1 read, 2 write
  uint32_t glTexture_ = 0;
  int64_t lastUse_ = 0;
  uint32_t revision_ = 0;
};

}  // namespace qlx
