/*
 * Runs the GUI text fuzz body as ordinary tests, first on stored seed files and then on texts put
 * together from fixed pieces. The fixture sets up the font in slot 0, the language file and a
 * LocaleManager, and all inputs of one test go through that same manager. The tests compare no
 * output of their own; they hand over raw bytes and go on once the call returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "engine/gui/locale/LocaleManager.h"
#include "engine/scene/text/Font.h"
#include "tests/engine/gui/locale/LocaleFixture.h"
#include "tests/fuzz/GuiTextFuzzBody.h"

namespace qlx::test {
namespace {

// The text fuzz body under the normal compiler: the committed corpus, each seed cut short and with
// flipped bits, then seeded random texts made of link, markup and token pieces.
class GuiTextFuzz : public LocaleFixture {
 protected:
  void SetUp() override {
    LocaleFixture::SetUp();
    // The path hangs on the working directory, so the test must be started from the directory that
    // holds tests/fuzz; otherwise the directory iterator throws.
    corpus_ = std::filesystem::current_path() / "tests/fuzz/corpus/gui_text";
    Font::Load(0, "/sample/font/block8x16.xml");
    Tree({{"data/language/english-1252.xml", fuzz::GuiTextFuzzLanguage()}});
    locale_ = std::make_unique<LocaleManager>();
  }

  void TearDown() override {
    // Released here because a member would otherwise live on until after the base class has torn
    // down.
    locale_.reset();
    LocaleFixture::TearDown();
  }

  std::filesystem::path corpus_;
  std::unique_ptr<LocaleManager> locale_;
};

TEST_F(GuiTextFuzz, ReplaysTheCorpus) {
  int32_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus_)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses round the first argument keep this from being read as a function
    // declaration.
    const std::vector<uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    // A 10-byte seed runs with its first 0, 3, 6 and 9 bytes; an odd length ends inside a two-byte
    // character unit.
    for (size_t cut = 0; cut <= seed.size(); cut += 3) fuzz::RunGuiText(seed.data(), cut, *locale_);
    // A step of 7 moves through the bit positions: byte 0 bit 0, byte 0 bit 7, byte 1 bit 6, byte
    // 2 bit 5. Each copy differs from the seed in one bit.
    for (size_t bit = 0; bit < seed.size() * 8; bit += 7) {
      std::vector<uint8_t> flipped = seed;
      flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
      fuzz::RunGuiText(flipped.data(), flipped.size(), *locale_);
    }
  }
  // Without this an empty corpus directory would pass with nothing run.
  EXPECT_GE(seeds, 5);
}

// 300 texts of up to 30 pieces drawn with the seed, each as UTF-16 through the text fuzz target.
template <size_t N>
void RunRandomTexts(const char* const (&pieces)[N], uint32_t seed, LocaleManager& locale) {
  std::mt19937 random(seed);
  // Both bounds are inclusive, hence N - 1.
  std::uniform_int_distribution<size_t> piece(0, N - 1);
  std::uniform_int_distribution<int32_t> count(0, 30);
  for (int32_t round = 0; round < 300; ++round) {
    std::vector<uint8_t> data;
    for (int32_t n = count(random); n > 0; --n) {
      for (const char* c = pieces[piece(random)]; *c != '\0'; ++c) {
        data.push_back(static_cast<uint8_t>(*c));
        // The pieces are ASCII, so a zero high byte makes each character a little-endian unit:
        // "#{" becomes 23 00 7B 00.
        data.push_back(0);
      }
    }
    fuzz::RunGuiText(data.data(), data.size(), locale);
  }
}

TEST_F(GuiTextFuzz, RandomTexts) {
  // Opening and closing marks are separate pieces, so codes also come out unclosed or nested.
  const char* pieces[] = {"#{", "#[",   "}",     "]", ":",    "|",    "nick",   "www", "$hierarchy.",
                          "a",  "self", "twice", ".", "..",   " ",    "\t",     "\n",  "\r",
                          "\"", "'",    "(",     "-", "3.14", "word", "#{coin}"};
  RunRandomTexts(pieces, 22, *locale_);
}

TEST_F(GuiTextFuzz, RandomPenMovesAndLineCodes) {
  const char* pieces[] = {
      "#{^96}", "#{^0}", "#{^",   "#{<-8}", "#{*8}",   "a",    "bb",
      " ",      "#",     "{",     "}",      "[",       "]",    "#[",
      "#[*2]",  "#[*0]", "#[@1]", "#[!1]",  "#{coin}", "#{!}", "#{!0xFF000001!0xFF000002}",
      "\n"};
  RunRandomTexts(pieces, 33, *locale_);
}

}  // namespace
}  // namespace qlx::test
