/*
 * Follows a texture through its life: a surface is opened, its pixels are uploaded, and the
 * surface is freed unless it is kept or locked. With the unload switch on, a sweep drops the GL
 * texture of a file texture that has been idle too long, and the next touch, lock or flush loads
 * it again. The tests steer this by handing out surfaces through OpenSurface and by moving the
 * fixture's clock. They judge it by the recorded GL calls, the log lines and the count of loads.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/scene/render/RendererFixture.h"

namespace qlx::test {
namespace {

// Textures whose surfaces the test makes: the next file texture gets `next`, else the fixture's 4 × 4.
class QlxTextureTest : public RendererFixture {
 protected:
  // Hands the prepared surface over once: the exchange clears `next`, so ownership moves to the
  // caller and a second load gets the fixture's surface. The load is counted here because the
  // fixture's own version, which keeps the count otherwise, is skipped.
  SDL_Surface* OpenSurface(const std::string& name) override {
    if (next != nullptr) {
      ++loads;
      return std::exchange(next, nullptr);
    }
    return RendererFixture::OpenSurface(name);
  }

  void TearDown() override {
    // A surface that no texture asked for still belongs to the test and would leak.
    if (next != nullptr) SDL_FreeSurface(next);
    RendererFixture::TearDown();
  }

  // A surface of 4 × 1 pixels of the format, the first pixel the colour given in the format's own terms.
  static SDL_Surface* Surface(uint32_t format, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, format);
    if (surface == nullptr) return nullptr;
    // An indexed surface stores palette positions instead of colours, so the colour goes into
    // palette entry 0 and the first pixel refers to it.
    if (SDL_ISPIXELFORMAT_INDEXED(format)) {
      const SDL_Color colors[2] = {{r, g, b, 255}, {0, 0, 0, 255}};
      SDL_SetPaletteColors(surface->format->palette, colors, 0, 2);
      static_cast<uint8_t*>(surface->pixels)[0] = 0;
      static_cast<uint8_t*>(surface->pixels)[1] = 1;
    } else {
      const uint32_t pixel = SDL_MapRGBA(surface->format, r, g, b, 255);
      // Copies 3 or 4 bytes, depending on the format. SDL_MapRGBA leaves the pixel in the low
      // bits, so on a little-endian machine the first three bytes are the whole of a 24-bit pixel.
      std::memcpy(surface->pixels, &pixel, surface->format->BytesPerPixel);
    }
    return surface;
  }

  // Makes the texture unloadable-idle: unload switch on, not used for more than the idle limit.
  void Idle() {
    QlxTexture::SetUnloadEnabled(true);
    // The extra millisecond matters, since a texture idle for exactly the limit is not unloaded.
    AdvanceTime(QlxTexture::kIdleLimitMs + 1);
  }

  // Owned by the test until OpenSurface gives it away; null means that the fixture's surface is
  // used.
  SDL_Surface* next = nullptr;
};

// Layouts with red in the lowest byte go to GL as they are. The others are logged once and
// converted to GL_RGBA, even those with 3 bytes, and the upload still happens.
TEST_F(QlxTextureTest, UploadFormatFollowsTheSurfaceLayoutAndOtherLayoutsAreConverted) {
  const struct {
    const char* what;
    uint32_t format;
    uint32_t glFormat;
    const char* error;  // null: none
  } cases[] = {
      {"4 bytes, red lowest", SDL_PIXELFORMAT_RGBA32, GL_RGBA, nullptr},
      {"3 bytes, red lowest", SDL_PIXELFORMAT_RGB24, GL_RGB, nullptr},
      {"4 bytes, other red mask", SDL_PIXELFORMAT_ARGB8888, GL_RGBA,
       "QlxTexture::create_from_surface: GL_BGRA not supported in OpenGL ES"},
      {"3 bytes, other red mask", SDL_PIXELFORMAT_BGR24, GL_RGBA,
       "QlxTexture::create_from_surface: GL_BGR not supported in OpenGL ES"},
      {"8-bit palette", SDL_PIXELFORMAT_INDEX8, GL_RGBA,
       "QlxTexture::create_from_surface: The image is not truecolor"},
  };
  int32_t index = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    log->lines.clear();
    gl.calls.clear();
    next = Surface(test.format, 0x11, 0x22, 0x33);
    ASSERT_NE(next, nullptr);
    // Each case needs its own file name. The cache would answer a repeated name with the earlier
    // texture, and no upload would take place.
    const IntrusivePtr<QlxTexture> texture = FileTexture("format" + std::to_string(index++) + ".png");
    const auto uploads = Calls("glTexImage2D");
    ASSERT_EQ(uploads.size(), 1u);
    // The format appears twice, as internal format and as pixel format, because OpenGL ES 2 wants
    // the two to be equal. The 4 and 1 are the surface's width and height.
    EXPECT_EQ(uploads[0]->args,
              (std::vector<double>{GL_TEXTURE_2D, 0, static_cast<double>(test.glFormat), 4, 1, 0,
                                   static_cast<double>(test.glFormat), GL_UNSIGNED_BYTE}));
    ASSERT_GE(uploads[0]->data.size(), 3u);
    // Whatever the surface's layout was, the first pixel must arrive as red, green, blue.
    EXPECT_EQ(uploads[0]->data[0], 0x11);
    EXPECT_EQ(uploads[0]->data[1], 0x22);
    EXPECT_EQ(uploads[0]->data[2], 0x33);
    if (test.error != nullptr) {
      EXPECT_EQ(log->CountLines(test.error), 1u);
    } else {
      EXPECT_TRUE(log->lines.empty());
    }
    EXPECT_NE(texture->GetGLTexture(), 0u);
  }
}

TEST_F(QlxTextureTest, UploadSetsRepeatAndFreesTheSurfaceOfAFileTexture) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  EXPECT_EQ(texture->GetSurface(), nullptr);
  EXPECT_TRUE(texture->IsFromFile());
  EXPECT_FALSE(texture->IsSurfaceKept());
  // The width has to outlive the surface, which is already gone at this point.
  EXPECT_EQ(texture->GetWidth(), 4);
  const auto parameters = Calls("glTexParameteri");
  ASSERT_EQ(parameters.size(), 2u);
  EXPECT_EQ(parameters[0]->args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT}));
  EXPECT_EQ(parameters[1]->args, (std::vector<double>{GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT}));
  ASSERT_EQ(Calls("glPixelStorei").size(), 1u);
  // An alignment of 1 tells GL that rows follow each other without padding, so row lengths need
  // not be multiples of 4.
  EXPECT_EQ(Calls("glPixelStorei")[0]->args, (std::vector<double>{GL_UNPACK_ALIGNMENT, 1}));
  const auto binds = Calls("glBindTexture");
  ASSERT_EQ(binds.size(), 2u);
  // The second bind is to 0, so the upload leaves no texture bound behind it.
  EXPECT_EQ(binds[1]->args[1], 0);
}

TEST_F(QlxTextureTest, KeptAndLockedSurfacesStayAfterUpload) {
  const IntrusivePtr<QlxTexture> canvas = MakeIntrusive<QlxTexture>(8, 8);
  ASSERT_NE(canvas->Lock(false, 0, 0), nullptr);
  canvas->Unlock();
  // A sized texture starts without a GL name; after one write lock and unlock it has been given
  // one, and its surface is still there for the next lock.
  EXPECT_NE(canvas->GetGLTexture(), 0u);
  EXPECT_NE(canvas->GetSurface(), nullptr);

  const IntrusivePtr<QlxTexture> file = FileTexture("a.png");
  ASSERT_EQ(file->GetSurface(), nullptr);
  uint8_t* pixels = file->Lock(true, 0, 0);  // reloads while locked: the surface stays for the reader
  ASSERT_NE(pixels, nullptr);
  EXPECT_NE(file->GetSurface(), nullptr);
  file->Unlock();
}

// The sides are rounded up separately, 100 to 128 and 60 to 64. The masks put red in the lowest
// byte, a layout that uploads without conversion. GL is left alone until the first upload, so no
// name is generated here.
TEST_F(QlxTextureTest, SizedTextureRoundsUpAndKeepsARedLowestSurfaceWithoutGlName) {
  const IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(100, 60);
  EXPECT_EQ(texture->GetWidth(), 128);
  EXPECT_EQ(texture->GetHeight(), 64);
  ASSERT_NE(texture->GetSurface(), nullptr);
  EXPECT_EQ(texture->GetSurface()->format->Rmask, 0x000000FFu);
  EXPECT_EQ(texture->GetSurface()->format->Amask, 0xFF000000u);
  EXPECT_TRUE(texture->IsSurfaceKept());
  EXPECT_FALSE(texture->IsFromFile());
  EXPECT_EQ(texture->GetGLTexture(), 0u);
  EXPECT_TRUE(Calls("glGenTextures").empty());
  // An empty size gets no surface at all, although rounding 0 up on its own would give 1.
  EXPECT_EQ(MakeIntrusive<QlxTexture>(0, 0)->GetSurface(), nullptr);
}

// The lock state is 0 when free, 1 for reading and 2 for writing. A second lock of either kind is
// refused, and its log line names the state already held, not the one asked for. The refusal must
// leave the first lock in place.
TEST_F(QlxTextureTest, LockMisuseIsLoggedAndAnswersNone) {
  const IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(8, 2);
  const struct {
    bool readOnly;
    const char* line;
  } cases[] = {{true, "QlxTexture::Lock: already locked: 1"}, {false, "QlxTexture::Lock: already locked: 2"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.line);
    ASSERT_NE(texture->Lock(test.readOnly, 0, 0), nullptr);
    EXPECT_EQ(texture->Lock(true, 0, 0), nullptr);
    EXPECT_EQ(texture->Lock(false, 0, 0), nullptr);
    EXPECT_EQ(log->CountLines(test.line), 2u);
    EXPECT_EQ(texture->GetLockState(), test.readOnly ? 1 : 2);
    texture->Unlock();
    EXPECT_EQ(texture->GetLockState(), 0);
  }
  texture->Unlock();
  EXPECT_EQ(log->CountLines("QlxTexture::Unlock: failed: must be locked!"), 1u);
}

TEST_F(QlxTextureTest, LockAddressFollowsThePitchAndBadRequestsLeaveTheTextureUnlocked) {
  const IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(8, 2);
  auto* const base = static_cast<uint8_t*>(texture->GetSurface()->pixels);
  // Row 1 begins one pitch after the base and pixel 3 lies 3 × 4 = 12 bytes into it.
  EXPECT_EQ(texture->Lock(false, 3, 1), base + texture->GetSurface()->pitch + 12);
  texture->Unlock();
  // For 8 × 2 pixels the valid positions are 0 to 7 and 0 to 1, so 8 and 2 are the first ones
  // outside. A refused lock has to go back to state 0, or the next one would be answered as
  // already locked.
  const struct { int32_t x, y; } outside[] = {{-1, 0}, {0, -1}, {8, 0}, {0, 2}, {1000000, 1000000}};
  for (const auto& point : outside) {
    EXPECT_EQ(texture->Lock(false, point.x, point.y), nullptr) << point.x << "," << point.y;
    EXPECT_EQ(texture->GetLockState(), 0);
  }
  const IntrusivePtr<QlxTexture> empty = MakeIntrusive<QlxTexture>(0, 0);
  EXPECT_EQ(empty->Lock(false, 0, 0), nullptr);
  EXPECT_EQ(empty->GetLockState(), 0);
  next = Surface(SDL_PIXELFORMAT_RGB24, 1, 2, 3);  // 3 bytes per pixel: no address
  const IntrusivePtr<QlxTexture> rgb = FileTexture("rgb.png");
  next = Surface(SDL_PIXELFORMAT_RGB24, 1, 2, 3);  // what the lock reloads
  EXPECT_EQ(rgb->Lock(true, 0, 0), nullptr);
  EXPECT_EQ(rgb->GetLockState(), 0);
  EXPECT_FALSE(Logged("already locked"));
  ASSERT_NE(texture->Lock(false, 0, 0), nullptr);  // still usable
  texture->Unlock();
}

TEST_F(QlxTextureTest, IdleFileTextureIsUnloadedAtTheNextSweepOnlyWithTheSwitchOn) {
  QlxTexture::SetUnloadEnabled(true);
  const IntrusivePtr<QlxTexture> used = FileTexture("used.png");
  const IntrusivePtr<QlxTexture> idle = FileTexture("idle.png");
  for (int32_t second = 0; second < 11; ++second) {
    renderer->ResetBatches();
    // Being drawn counts as use, so a quad per second keeps this texture loaded while the other
    // one ages.
    renderer->AddQuad(QuadVertices{}, used, 2, true);
    renderer->FlushBatches();
    AdvanceTime(1000);
    renderer->SweepTextures();
    EXPECT_NE(used->GetGLTexture(), 0u) << second;
    // Idle for 1000 × (second + 1) ms: unloaded once that is above 10000.
    EXPECT_EQ(idle->GetGLTexture() == 0, second >= 10) << second;
  }
  EXPECT_EQ(renderer->GetRenderStats().unloadedTextures, 1);
}

TEST_F(QlxTextureTest, IdleLimitIsStrict) {
  QlxTexture::SetUnloadEnabled(true);
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  AdvanceTime(QlxTexture::kIdleLimitMs);
  // The answer tells whether the texture was unloaded. At exactly the limit it is not, and one
  // millisecond later it is, with a single GL delete in total.
  EXPECT_FALSE(texture->UnloadIfIdle());
  AdvanceTime(1);
  EXPECT_TRUE(texture->UnloadIfIdle());
  EXPECT_EQ(Calls("glDeleteTextures").size(), 1u);
}

TEST_F(QlxTextureTest, NothingIsUnloadedWithTheSwitchOffOrWhenKeptOrLocked) {
  const IntrusivePtr<QlxTexture> file = FileTexture("a.png");
  const IntrusivePtr<QlxTexture> kept = FileTexture("b.png");
  kept->KeepSurface();
  const IntrusivePtr<QlxTexture> locked = FileTexture("c.png");
  // Far beyond the idle limit, yet nothing may go while the switch is off.
  AdvanceTime(100000);
  renderer->SweepTextures();
  EXPECT_NE(file->GetGLTexture(), 0u);
  ASSERT_NE(locked->Lock(true, 0, 0), nullptr);
  // Moves the clock on after the lock was taken, so that the lock itself, and not recent use, is
  // what saves the texture.
  Idle();
  renderer->SweepTextures();
  EXPECT_NE(kept->GetGLTexture(), 0u);
  EXPECT_NE(locked->GetGLTexture(), 0u);
  EXPECT_EQ(file->GetGLTexture(), 0u);
  locked->Unlock();
}

TEST_F(QlxTextureTest, TouchReloadsAndReuploadsAndTheSweepCountsKeptUnloadableAndUnloaded) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  const IntrusivePtr<QlxTexture> other = FileTexture("b.png");
  const IntrusivePtr<QlxTexture> missing = FileTexture("missing.png");
  const IntrusivePtr<QlxTexture> canvas = FileTexture("c.png");
  canvas->KeepSurface();
  Idle();
  // Touched after the clock moved, this texture is fresh again. It still counts as unloadable, but
  // only the other file texture is unloaded.
  other->Touch();
  renderer->SweepTextures();
  const RenderStats& stats = renderer->GetRenderStats();
  EXPECT_EQ(stats.keptTextures, 2);  // the canvas and the failed load
  EXPECT_EQ(stats.unloadableTextures, 2);
  EXPECT_EQ(stats.unloadedTextures, 1);
  ASSERT_EQ(texture->GetGLTexture(), 0u);
  EXPECT_EQ(texture->GetSurface(), nullptr);

  // Earlier loads are already in the counter, so the checks compare against its value at this
  // point.
  const int32_t loadsBefore = loads;
  gl.calls.clear();
  // One touch does the whole round: load the file, upload it and free the surface again. The
  // second touch finds a GL name and loads nothing.
  texture->Touch();
  EXPECT_EQ(loads, loadsBefore + 1);
  EXPECT_NE(texture->GetGLTexture(), 0u);
  EXPECT_EQ(Calls("glTexImage2D").size(), 1u);
  EXPECT_EQ(texture->GetSurface(), nullptr);
  texture->Touch();
  EXPECT_EQ(loads, loadsBefore + 1);
}

TEST_F(QlxTextureTest, FlushBringsAnUnloadedTextureBack) {
  const IntrusivePtr<QlxTexture> texture = FileTexture("a.png");
  Idle();
  renderer->SweepTextures();
  ASSERT_EQ(texture->GetGLTexture(), 0u);
  renderer->AddQuad(QuadVertices{}, texture, 2, true);
  renderer->FlushBatches();
  EXPECT_NE(texture->GetGLTexture(), 0u);
  const auto binds = Calls("glBindTexture");
  ASSERT_FALSE(binds.empty());
  // The reload binds the texture and then 0 while uploading, so the last bind is the one that
  // counts for the draw.
  EXPECT_EQ(binds.back()->args[1], texture->GetGLTexture());
}

// A failed load stays in the cache as a kept texture that is not from a file. That makes later
// lookups find it, keeps the sweep from unloading it and stops each frame from trying the file
// again. The UTF-16 and the narrow spelling lead to the same entry.
TEST_F(QlxTextureTest, FailedLoadIsCachedAndNeverRetried) {
  const IntrusivePtr<QlxTexture> texture = renderer->GetTexture(u"missing/hero.png");
  EXPECT_EQ(renderer->GetTexture("missing/hero.png"), texture);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(texture->IsSurfaceKept());
  EXPECT_FALSE(texture->IsFromFile());
  EXPECT_EQ(texture->GetGLTexture(), 0u);
  for (int32_t frame = 0; frame < 3; ++frame) {
    renderer->ResetBatches();
    renderer->AddQuad(QuadVertices{}, texture, 2, true);
    renderer->FlushBatches();
  }
  EXPECT_EQ(loads, 1);
  const auto binds = Calls("glBindTexture");
  // One bind per frame, with no further ones from uploads.
  ASSERT_EQ(binds.size(), 3u);
  EXPECT_EQ(binds[0]->args[1], 0);  // drawn unbound
  EXPECT_TRUE(Calls("glTexImage2D").empty());
}

TEST_F(QlxTextureTest, CacheIsKeyedByTheNameAsGiven) {
  EXPECT_EQ(FileTexture("a.png"), FileTexture("a.png"));
  // Upper and lower case make different names, so this line adds a second entry, while the
  // repeated lookups add none.
  EXPECT_NE(FileTexture("a.png"), FileTexture("A.png"));
  EXPECT_EQ(renderer->GetTextureCache().Size(), 2u);
}

// Locking works on the surface in memory and needs no renderer. Without one there is nothing to
// upload to, so the GL name stays 0, for a file texture as well.
TEST(QlxTextureWithoutRenderer, CanvasLocksAndUnlocksWithoutGl) {
  const IntrusivePtr<QlxTexture> texture = MakeIntrusive<QlxTexture>(4, 4);
  ASSERT_NE(texture->Lock(false, 1, 1), nullptr);
  texture->Unlock();
  EXPECT_EQ(texture->GetGLTexture(), 0u);
  EXPECT_EQ(MakeIntrusive<QlxTexture>("any.png")->GetGLTexture(), 0u);
}

}  // namespace
}  // namespace qlx::test
