/*
 * Loads real image files through LoadResourceSurface and checks the surface, or the refusal,
 * together with the log lines it leaves. The tests write their images below data/ in the working
 * folder, then ask for them by a path without that prefix, such as "/img/odd.png". Pixels encode
 * their own coordinates, so reading one back shows where the loader put it.
 */
#include "engine/core/files/ResourceSurface.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/base/NextPowerOfTwo.h"
#include "engine/core/files/ResourcePackTable.h"
#include "tests/support/RecordingLogTarget.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace {

namespace fs = std::filesystem;

// Writes a width × height RGBA image whose pixel (x, y) is opaque with red x and green y.
void WriteImage(const std::string& path, int width, int height, bool jpeg = false) {
  fs::create_directories(fs::path(path).parent_path());
  // These masks put red in the lowest byte and alpha in the highest, so the 32-bit values written
  // below read as 0xAABBGGRR.
  qlx::SurfacePtr image(
      SDL_CreateRGBSurface(0, width, height, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000));
  ASSERT_TRUE(image);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | uint32_t(y % 256) << 8 | uint32_t(x % 256);
  }
  ASSERT_EQ(jpeg ? IMG_SaveJPG(image.get(), path.c_str(), 95) : IMG_SavePNG(image.get(), path.c_str()), 0);
}

// Answers the pixel as 0xAARRGGBB whatever the surface's own layout, so expected values don't
// depend on the format the loader picks.
uint32_t PixelAt(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
  uint32_t value = 0;
  // Copies just the bytes of one pixel into a zeroed value, which also works for 3-byte formats on
  // a little-endian machine and never reads past the row's last pixel.
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  uint8_t r, g, b, a;
  SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
  return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// No test adds a pack to packs_, so the images come from the plain files that WriteImage leaves in
// the working folder.
class ResourceSurface : public testing::Test {
 protected:
  void SetUp() override { log_ = qlx::test::AttachRecordingLog(); }
  qlx::test::ScopedWorkingFolder folder_;
  std::shared_ptr<qlx::test::RecordingLogTarget> log_;
  qlx::ResourcePackTable packs_;
};

TEST_F(ResourceSurface, PadsToPowersOfTwoWithImageTopLeft) {
  WriteImage("data/img/odd.png", 100, 60);
  qlx::SurfacePtr surface = qlx::LoadResourceSurface(packs_, "/img/odd.png");
  ASSERT_TRUE(surface);
  // Each side is rounded up by itself: 100 becomes 128 and 60 becomes 64.
  EXPECT_EQ(surface->w, 128);
  EXPECT_EQ(surface->h, 64);
  EXPECT_TRUE(log_->HasLine("QlxEngine::GetSurface: /img/odd.png: size 100x60 is not a degree of 2!"));
  EXPECT_EQ(PixelAt(surface.get(), 0, 0), 0xFF000000u);
  // The image's last pixel: red 99 is 0x63 and green 59 is 0x3B, so the image was neither scaled
  // nor moved.
  EXPECT_EQ(PixelAt(surface.get(), 99, 59), 0xFF633B00u);
  EXPECT_EQ(PixelAt(surface.get(), 100, 0), 0x00000000u);  // padding is transparent black
  EXPECT_EQ(PixelAt(surface.get(), 0, 60), 0x00000000u);
}

TEST_F(ResourceSurface, PowerOfTwoImageIsAnsweredUnchanged) {
  WriteImage("data/img/square.png", 64, 64);
  qlx::SurfacePtr surface = qlx::LoadResourceSurface(packs_, "/img/square.png");
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->w, 64);
  EXPECT_EQ(surface->h, 64);
  EXPECT_TRUE(log_->lines.empty());
}

TEST_F(ResourceSurface, DecoderChosenByCaseSensitiveSubstring) {
  WriteImage("data/img/a.png", 4, 4);
  fs::copy_file("data/img/a.png", "data/img/b.png.jpg");
  EXPECT_FALSE(qlx::LoadResourceSurface(packs_, "/img/A.PNG"));  // found, but no decoder for ".PNG"
  // The error part tells this case from a missing file, whose line ends after the path.
  EXPECT_EQ(
      log_->CountLines("QlxEngine::GetSurface failed: /img/A.PNG, error: no decoder for this file type"), 1u);
  EXPECT_TRUE(qlx::LoadResourceSurface(packs_, "/img/b.png.jpg"));  // ".png" comes first: decoded as PNG
  WriteImage("data/img/photo.jpg", 32, 16, true);
  qlx::SurfacePtr photo = qlx::LoadResourceSurface(packs_, "/img/photo.jpg");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->w, 32);
}

TEST_F(ResourceSurface, BadImagesGiveNoSurface) {
  EXPECT_FALSE(qlx::LoadResourceSurface(packs_, "/img/missing.png"));
  EXPECT_TRUE(log_->HasLine("QlxEngine::GetSurface failed: /img/missing.png"));

  fs::create_directories("data/img");
  std::ofstream("data/img/garbage.png", std::ios::binary) << "this is not an image at all";
  EXPECT_FALSE(qlx::LoadResourceSurface(packs_, "/img/garbage.png"));
  bool error_line = false;
  for (const auto& line : log_->lines) {
    // The prefix has 55 characters, so a length above 56 demands at least two characters of error
    // text, whose wording is left open.
    error_line |= line.text.rfind("QlxEngine::GetSurface failed: /img/garbage.png, error: ", 0) == 0 &&
                  line.text.size() > 56;
  }
  EXPECT_TRUE(error_line);

  // One side over the limit is enough for refusal, even with a height of 1.
  WriteImage("data/img/wide.png", 9000, 1);
  EXPECT_FALSE(qlx::LoadResourceSurface(packs_, "/img/wide.png"));
  EXPECT_TRUE(
      log_->HasLine("QlxEngine::GetSurface failed: /img/wide.png, error: image larger than 8192 pixels"));
}

}  // namespace
