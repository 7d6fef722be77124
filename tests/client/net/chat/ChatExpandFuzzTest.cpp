/*
 * Feeds byte buffers to the chat expansion fuzz body as ordinary unit tests. One test replays and
 * damages the corpus files, the other builds UTF-16 texts from a list of pieces, and both rely on
 * the fixture having set the sample language first. Neither checks a result of the body itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include "tests/fuzz/ChatExpandFuzzBody.h"
#include "tests/game/model/SampleLanguage.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

// The chat text fuzz body under the normal compiler, with the sample language: the committed corpus,
// each seed cut short and with flipped bits, then seeded random texts of template, markup and
// expansion pieces.
class ChatExpandFuzz : public testing::Test {
 protected:
  void SetUp() override { test::UseSampleLanguage(); }

  // Initialised while the fixture is constructed, so the log is already attached when SetUp runs.
  std::shared_ptr<RecordingLogTarget> log_ = AttachRecordingLog();
};

TEST_F(ChatExpandFuzz, ReplaysTheCorpus) {
  int32_t seeds = 0;
  // The path is relative, so the test must start in the directory that holds tests; a missing
  // folder makes the iterator throw.
  for (const auto& entry : std::filesystem::directory_iterator("tests/fuzz/corpus/chat_expand")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    // Steps of two keep 16-bit units whole. Cut 0 runs the body on empty input.
    for (size_t cut = 0; cut <= seed.size(); cut += 2) fuzz::RunChatExpand(seed.data(), cut);
    // One bit is flipped per run. Since 5 and 8 share no factor, the flips reach every bit
    // position in turn: bits 0 and 5 of the first byte, 2 and 7 of the second, 4 of the third.
    for (size_t bit = 0; bit < seed.size() * 8; bit += 5) {
      std::vector<uint8_t> flipped = seed;
      flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      fuzz::RunChatExpand(flipped.data(), flipped.size());
    }
  }
  // Keeps the test from passing on an empty or shrunken corpus.
  EXPECT_GE(seeds, 8);
}

TEST_F(ChatExpandFuzz, RandomTexts) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the length of each literal; from a plain pointer the "\0" piece would come
  // out empty.
  const std::u16string_view pieces[] = {u"#{"sv,
                                        u"}"sv,
                                        u"|"sv,
                                        u"%s"sv,
                                        u"%"sv,
                                        u"s"sv,
                                        u"$"sv,
                                        u"$hierarchy.test.two"sv,
                                        u"$hierarchy.test.one"sv,
                                        u"A~1"sv,
                                        u"A~"sv,
                                        u"C~45"sv,
                                        u"C~"sv,
                                        u"#{!0xFFFF0000}"sv,
                                        u"#{:nick|"sv,
                                        u"abcd"sv,
                                        u" "sv,
                                        u"\n"sv,
                                        u"word"sv,
                                        u"\xD800"sv,
                                        u"\xDC00"sv,
                                        u"#{coin}"sv,
                                        u"~"sv,
                                        u"A"sv,
                                        u"\0"sv};
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 random(42);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int32_t> count(0, 40);
  for (int32_t round = 0; round < 300; ++round) {
    std::vector<uint8_t> data;
    for (int32_t n = count(random); n > 0; --n) {
      for (char16_t c : pieces[piece(random)]) {
        // Low byte first: 0xD800 becomes 00 D8.
        data.push_back(static_cast<uint8_t>(c & 0xFF));
        data.push_back(static_cast<uint8_t>(c >> 8));
      }
    }
    fuzz::RunChatExpand(data.data(), data.size());
  }
}

}  // namespace
}  // namespace qlx
