/*
 * Replays the stored layout seeds through the fuzz entry point, together with damaged copies
 * derived from them. The corpus path is relative, so the test has to run from the directory that
 * holds tests/.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/engine/gui/GuiFixture.h"
#include "tests/fuzz/LayoutFuzzBody.h"

namespace qlx::test::layout_fuzz_test {
namespace {

using LayoutFuzz = GuiFixture;

// The fuzz body under the normal compiler: each committed seed whole, cut short at 40 points and with
// 40 flipped bits.
TEST_F(LayoutFuzz, ReplaysTheCorpus) {
  int32_t seeds = 0;
  int32_t documents = 0;
  const auto corpus = std::filesystem::current_path() / "tests/fuzz/corpus/layout";
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    if (fuzz::LoadLayout(seed.data(), seed.size())) ++documents;
    // The added 1 keeps the step above zero for seeds shorter than 40 bytes, where the loops would
    // not advance. A 1000-byte seed gives step 26.
    const size_t step = seed.size() / 40 + 1;
    for (size_t cut = 0; cut < seed.size(); cut += step) fuzz::LoadLayout(seed.data(), cut);
    // The extra 3 bits vary the position inside the byte: with step 26 the flips hit bit 0, then
    // 3, 6 and 1.
    for (size_t bit = 0; bit < seed.size() * 8; bit += step * 8 + 3) {
      std::vector<uint8_t> flipped = seed;
      flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      fuzz::LoadLayout(flipped.data(), flipped.size());
    }
  }
  EXPECT_EQ(seeds, 5);
  // Only whole seeds are counted; damaged copies just have to return.
  EXPECT_EQ(documents, 5);
}

}  // namespace
}  // namespace qlx::test::layout_fuzz_test
