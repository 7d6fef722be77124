/*
 * Runs the font generator through its script and compares the results with the committed fonts.
 * XML and licence text must match byte for byte, while atlases are decoded first and compared by
 * pixel. Paths are relative, so the test has to start in the source root.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Environment.h"

namespace qlx::test {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string. Binary mode keeps line ends as stored.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The picture as RGBA bytes, row by row; empty when it does not load.
std::vector<uint8_t> Pixels(const fs::path& file, int& width, int& height) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return {};
  width = rgba->w;
  height = rgba->h;
  std::vector<uint8_t> pixels;
  for (int y = 0; y < rgba->h; ++y) {
    // Rows advance by pitch, which may exceed width × 4; only the pixel bytes are copied, so
    // padding never enters the comparison.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    pixels.insert(pixels.end(), row, row + rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return pixels;
}

TEST(FontGen, ReproducesCommittedFonts) {
  const fs::path build = platform::GetEnv("QLX_BINARY_DIR").value_or("build");
  const fs::path tool = build / "tools" / "fontgen" / "fontgen";
  if (!fs::exists(tool)) GTEST_SKIP() << "fontgen was not built (no FreeType)";
  if (!fs::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    GTEST_SKIP() << "fonts-dejavu-core missing";
  const fs::path out = build / "fontgen-check";
  std::error_code error;
  // Old output would hide a file the script no longer writes. The error code overload doesn't
  // throw.
  fs::remove_all(out, error);
  const std::string command =
      "bash tools/fontgen/regenerate.sh '" + tool.string() + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* stem : {"data/font/sans14", "data/font/sansbold20", "data/sample/font/block8x16"}) {
    SCOPED_TRACE(stem);
    const std::string xml = std::string(stem) + ".xml";
    const std::string committed = ReadBytes(xml);
    // Two unreadable files would compare equal as empty strings, so the committed one must have
    // content.
    ASSERT_FALSE(committed.empty());
    EXPECT_EQ(ReadBytes(out / xml), committed);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::string png = std::string(stem) + ".png";
    const std::vector<uint8_t> expected = Pixels(png, w1, h1);
    // Comparing decoded pixels lets the PNG compression differ.
    const std::vector<uint8_t> actual = Pixels(out / png, w2, h2);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    EXPECT_TRUE(actual == expected) << "the atlas pixels differ";
  }
  EXPECT_EQ(ReadBytes(out / "data/font/license.txt"), ReadBytes("data/font/license.txt"));
}

}  // namespace
}  // namespace qlx::test
