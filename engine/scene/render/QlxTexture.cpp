/*
 * Manages the pixels of a texture in two places, an SDL surface in memory and a GL texture, and
 * moves them from the first to the second. File textures drop the surface after the upload and can
 * lose the GL texture when idle; Touch loads them again by name. Canvases keep their surface, so a
 * write lock followed by Unlock replaces the GL texture. GL calls and file loading go through the
 * current QuadRenderer, and without one they are skipped.
 */
#include "engine/scene/render/QlxTexture.h"

#include <SDL.h>

#include "engine/core/base/NextPowerOfTwo.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/window/GlApi.h"
#include "engine/scene/render/QuadRenderer.h"
#include "engine/scene/render/RenderClock.h"

namespace qlx {

namespace {

bool unloadEnabled = false;

const GlApi* CurrentGl() {
  QuadRenderer* renderer = QuadRenderer::Get();
  return renderer != nullptr ? &renderer->Gl() : nullptr;
}

SDL_Surface* LoadSurface(const std::string& name) {
  QuadRenderer* renderer = QuadRenderer::Get();
  return renderer != nullptr ? renderer->LoadSurface(name) : nullptr;
}

}  // namespace

void QlxTexture::SetUnloadEnabled(bool enabled) { unloadEnabled = enabled; }
bool QlxTexture::IsUnloadEnabled() { return unloadEnabled; }

QlxTexture::QlxTexture(const std::string& name) : name_(name) {
  surface_ = LoadSurface(name_);
  // A failed load leaves fromFile_ false, so neither Touch nor UnloadIfIdle acts on the texture
  // and the file is not tried again.
  keepSurface_ = surface_ == nullptr;
  if (surface_ != nullptr) {
    fromFile_ = true;
    create_from_surface();
  }
}

QlxTexture::QlxTexture(int32_t width, int32_t height)
    : width_(NextPowerOfTwo(width)), height_(NextPowerOfTwo(height)), keepSurface_(true) {
  // With a zero side there is no surface, and Lock then answers null.
  if (width != 0 && height != 0) {
    surface_ =
        SDL_CreateRGBSurface(0, width_, height_, 32, 0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u);
    if (surface_ == nullptr) {
      LogLine(LogLevel::Error) << "QlxTexture::QlxTexture: SDL_CreateRGBSurface failed: " << SDL_GetError();
    }
  }
}

QlxTexture::~QlxTexture() {
  ReleaseGLTexture();
  FreeSurface();
}

bool QlxTexture::PrepareSurface(uint32_t& format) {
  const SDL_PixelFormat* pixelFormat = surface_->format;
  const int bytes = pixelFormat->BytesPerPixel;
  const bool redLowest = pixelFormat->Rmask == 0x000000FFu;
  if (bytes == 4 && redLowest) {
    format = GL_RGBA;
  } else if (bytes == 3 && redLowest) {
    format = GL_RGB;
  } else {
    const char* detail = bytes == 4   ? "GL_BGRA not supported in OpenGL ES"
                         : bytes == 3 ? "GL_BGR not supported in OpenGL ES"
                                      : "The image is not truecolor";
    LogLine(LogLevel::Error) << "QlxTexture::create_from_surface: " << detail;
    format = 0;
  }
  // GL ES has no row length for unpacking: padded rows are converted too.
  if (format != 0 && surface_->pitch == surface_->w * bytes) return true;
  // Converting also packs the rows: a 3-byte image 5 pixels wide has 15 bytes per row, and a pitch
  // of 16 would shear the picture.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
  if (converted == nullptr) {
    LogLine(LogLevel::Error) << "QlxTexture::create_from_surface: conversion failed: " << SDL_GetError();
    return false;
  }
  SDL_FreeSurface(surface_);
  surface_ = converted;
  format = GL_RGBA;
  return true;
}

void QlxTexture::create_from_surface() {
  ReleaseGLTexture();
  // Counted before the early exits, so users comparing revisions notice the lost GL texture even
  // if no new one is made.
  ++revision_;
  if (surface_ == nullptr) return;
  lastUse_ = RenderClock::Now();
  width_ = surface_->w;
  height_ = surface_->h;
  const GlApi* gl = CurrentGl();
  if (gl == nullptr) return;
  uint32_t format = 0;
  if (!PrepareSurface(format)) return;
  GLuint texture = 0;
  gl->GenTextures(1, &texture);
  glTexture_ = texture;
  gl->BindTexture(GL_TEXTURE_2D, texture);
  // Tightly packed 3-byte rows need not end on a multiple of 4, which GL assumes by default.
  gl->PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl->TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width_, height_, 0, format, GL_UNSIGNED_BYTE,
                 surface_->pixels);
  gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl->BindTexture(GL_TEXTURE_2D, 0);
  // A locked surface must survive the upload because the caller of Lock is about to get its
  // address.
  if (!keepSurface_ && lockState_ == 0) FreeSurface();
}

uint8_t* QlxTexture::Lock(bool readOnly, int32_t x, int32_t y) {
  if (lockState_ != 0) {
    LogLine(LogLevel::Error) << "QlxTexture::Lock: already locked: " << lockState_;
    return nullptr;
  }
  // Set before Touch, which reloads a freed surface only for a locked texture, and whose upload
  // would otherwise free it again.
  lockState_ = readOnly ? 1 : 2;
  Touch();
  if (surface_ == nullptr || surface_->format->BytesPerPixel != 4 || x < 0 || y < 0 || x >= surface_->w ||
      y >= surface_->h) {
    lockState_ = 0;
    return nullptr;
  }
  return static_cast<uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch +
         static_cast<ptrdiff_t>(x) * 4;
}

void QlxTexture::Unlock() {
  if (lockState_ == 0) {
    LogLine(LogLevel::Error) << "QlxTexture::Unlock: failed: must be locked!";
    return;
  }
  if (keepSurface_ && lockState_ == 2) create_from_surface();
  lockState_ = 0;
}

void QlxTexture::Touch() {
  lastUse_ = RenderClock::Now();
  if (!fromFile_) return;
  // Nothing to do while the GL texture exists, unless a lock needs the surface that was freed
  // after the upload.
  if (glTexture_ != 0 && !(surface_ == nullptr && lockState_ != 0)) return;
  if (surface_ == nullptr) surface_ = LoadSurface(name_);
  if (surface_ != nullptr) create_from_surface();
}

// Outside a lock a surface already freed is not brought back here; the next Lock reloads it, and
// from then on it stays.
void QlxTexture::KeepSurface() {
  if (keepSurface_) return;
  Touch();
  keepSurface_ = true;
}

bool QlxTexture::UnloadIfIdle() {
  if (!unloadEnabled || !fromFile_ || keepSurface_) return false;
  // A texture last used at 5000 goes from 15001 on, never while locked.
  if (glTexture_ != 0 && lockState_ == 0 && lastUse_ + kIdleLimitMs < RenderClock::Now()) {
    ReleaseGLTexture();
    FreeSurface();
  }
  return glTexture_ == 0;
}

void QlxTexture::ReleaseGLTexture() {
  if (glTexture_ == 0) return;
  if (const GlApi* gl = CurrentGl()) {
    GLuint texture = glTexture_;
    gl->DeleteTextures(1, &texture);
  }
  // The name is forgotten even without a renderer to delete it through, so a later Touch uploads a
  // file texture anew.
  glTexture_ = 0;
}

void QlxTexture::FreeSurface() {
  if (surface_ == nullptr) return;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

}  // namespace qlx
