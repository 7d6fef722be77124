/*
 * Drives fuzz::RunMarkup with many damaged and random inputs. Nothing is compared with expected
 * output here, so a run passes when the body gets through each input without crashing or failing a
 * check of its own. The corpus path is relative, so the working directory has to be the one that
 * contains tests.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "tests/engine/scene/text/TextFixture.h"
#include "tests/fuzz/MarkupFuzzBody.h"

namespace qlx::test {
namespace {

// The markup fuzz body under the normal compiler: the committed corpus, each seed cut short and with
// flipped bits, then seeded random texts made of markup pieces.
using MarkupFuzz = TextFixture;

TEST_F(MarkupFuzz, ReplaysTheCorpus) {
  int32_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator("tests/fuzz/corpus/markup")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    // Starts at length 0, so the empty input is covered too.
    for (size_t cut = 0; cut <= seed.size(); cut += 3) fuzz::RunMarkup(seed.data(), cut);
    // A step of 5 shares no factor with 8, so the flips reach every bit position within a byte
    // over time.
    for (size_t bit = 0; bit < seed.size() * 8; bit += 5) {
      std::vector<uint8_t> flipped = seed;
      flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      fuzz::RunMarkup(flipped.data(), flipped.size());
    }
  }
  // Keeps an emptied corpus directory from passing unnoticed.
  EXPECT_GE(seeds, 5);
}

TEST_F(MarkupFuzz, RandomMarkupTexts) {
  const char* pieces[] = {"#{",   "#[",   "}",   "]",  "!",  "~", "^",  "^^", "<",    "*",
                          ":",    "|",    "@",   "\n", "\r", "-", "0x", "9",  "1e39", "nan",
                          "coin", "star", "red", "a",  " ",  "_", "#",  "{"};
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(11);
  // Both bounds are inclusive, hence the minus one.
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int32_t> count(0, 40);
  std::uniform_int_distribution<int32_t> byte(0, 255);
  for (int32_t round = 0; round < 400; ++round) {
    // Four bytes go before the text, three random and one zero. Each character then follows as its
    // own byte and a zero, which is UTF-16 with the low byte first.
    std::vector<uint8_t> data = {static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                                 static_cast<uint8_t>(byte(random)), 0};
    for (int32_t n = count(random); n > 0; --n) {
      for (const char* c = pieces[piece(random)]; *c != '\0'; ++c) {
        data.push_back(static_cast<uint8_t>(*c));
        data.push_back(0);
      }
    }
    fuzz::RunMarkup(data.data(), data.size());
  }
}

}  // namespace
}  // namespace qlx::test
