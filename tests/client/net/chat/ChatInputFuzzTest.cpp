/*
 * Feeds byte buffers to the chat input fuzz body as ordinary unit tests. One test replays and
 * damages the corpus files, the other joins random pieces into lines behind a leading mode byte.
 * The fixture installs a single phrase pattern beforehand, and the tests check no result of the
 * body themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/phrases/PhraseList.h"
#include "tests/fuzz/ChatInputFuzzBody.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

// The chat input fuzz body under the normal compiler: the committed corpus, each seed cut short and with
// flipped bits, then seeded random lines of prefix, link, markup and trade pieces.
class ChatInputFuzz : public testing::Test {
 protected:
  // The same word is among the pieces of RandomLines, so random lines can contain the pattern.
  void SetUp() override { PhraseList::Instance().SetPatternsForTest({u"gadget"}); }

  std::shared_ptr<RecordingLogTarget> log_ = AttachRecordingLog();
};

TEST_F(ChatInputFuzz, ReplaysTheCorpus) {
  int32_t seeds = 0;
  // Relative to the working directory; the iterator throws if the folder is not there.
  for (const auto& entry : std::filesystem::directory_iterator("tests/fuzz/corpus/chat_input")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    // In the layout RandomLines builds, one mode byte and then two bytes per character, an even
    // cut ends inside a character: 4 bytes are the mode, one whole character and half of the next.
    for (size_t cut = 0; cut <= seed.size(); cut += 2) fuzz::RunChatInput(seed.data(), cut);
    // Steps of 7 flip bits 0 and 7 of the first byte, bit 6 of the second, bit 5 of the third and
    // so on, so every bit position gets its turn.
    for (size_t bit = 0; bit < seed.size() * 8; bit += 7) {
      std::vector<uint8_t> flipped = seed;
      flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      fuzz::RunChatInput(flipped.data(), flipped.size());
    }
  }
  // Fails when seeds go missing, which the loop alone would pass over.
  EXPECT_GE(seeds, 12);
}

TEST_F(ChatInputFuzz, RandomLines) {
  using namespace std::string_view_literals;
  // The suffix matters for "\0", which would be empty if built from a pointer. The long run of 'a'
  // lets a few pieces make a long line.
  const std::u16string_view pieces[] = {u"/w "sv,
                                        u"/\u0446 "sv,
                                        u"/t "sv,
                                        u"/ba "sv,
                                        u"/bt "sv,
                                        u"/"sv,
                                        u" "sv,
                                        u"#{"sv,
                                        u"}"sv,
                                        u"#{:nick|"sv,
                                        u"#{:ip|"sv,
                                        u"#{:www|"sv,
                                        u"|"sv,
                                        u"\""sv,
                                        u"\n"sv,
                                        u"\0"sv,
                                        u"sell"sv,
                                        u"\u041F\u0420\u041E\u0414\u0410\u041C"sv,
                                        u"gadget"sv,
                                        u"/charge "sv,
                                        u"?"sv,
                                        u"#{!0xFFFF0000}"sv,
                                        u"Alpha1"sv,
                                        u"\xD800"sv,
                                        u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"sv};
  std::mt19937 random(43);
  std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int32_t> count(0, 12);
  // Drawn as int32_t because the standard does not allow uniform_int_distribution over an 8-bit
  // type.
  std::uniform_int_distribution<int32_t> mode(0, 255);
  for (int32_t round = 0; round < 400; ++round) {
    // The mode is present even when no piece follows, so the body gets at least one byte here.
    std::vector<uint8_t> data{static_cast<uint8_t>(mode(random))};
    for (int32_t n = count(random); n > 0; --n) {
      for (char16_t c : pieces[piece(random)]) {
        // Low byte first: 0x0446 becomes 46 04.
        data.push_back(static_cast<uint8_t>(c & 0xFF));
        data.push_back(static_cast<uint8_t>(c >> 8));
      }
    }
    fuzz::RunChatInput(data.data(), data.size());
  }
}

}  // namespace
}  // namespace qlx
