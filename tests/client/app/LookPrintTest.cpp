#include "client/app/LookPrint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace qlx::test::look_print_test {
namespace {

// Two pixels: the CRC-32 of their RGBA bytes (as zlib's crc32 gives it), and the one colour of every pixel
// that shows (alpha of one half or more), when there is one.
struct PrintCase {
  const char* name;
  std::vector<uint8_t> rgba;
  uint32_t crc;
  std::optional<uint32_t> flat;
};

TEST(LookPrint, IsTheChecksumOfTheRgbaBytesAndTheOneColourThatShows) {
  const std::vector<PrintCase> cases = {
      {"TwoMagenta", {255, 0, 255, 255, 255, 0, 255, 255}, 0x0deaa1c1u, 0xFF00FFu},
      {"MagentaBesideAClearPixel", {255, 0, 255, 255, 0, 0, 0, 0}, 0x6dc9b5cfu, 0xFF00FFu},
      {"TwoColours", {255, 0, 255, 255, 255, 0, 254, 255}, 0x14f19080u, std::nullopt},
  };
  for (const PrintCase& c : cases) {
    const LookPrint print = LookPrint::OfPixels(c.rgba.data(), 2, 1);
    EXPECT_EQ(print.width, 2) << c.name;
    EXPECT_EQ(print.height, 1) << c.name;
    EXPECT_EQ(print.crc, c.crc) << c.name;
    EXPECT_EQ(print.flat, c.flat) << c.name;
  }
}

TEST(LookPrint, ANameThatDoesNotLoadHasNoPrint) {
  EXPECT_EQ(LookPrint::OfFile("/texture/sample/no_such_picture.png"), std::nullopt);
}

}  // namespace
}  // namespace qlx::test::look_print_test
