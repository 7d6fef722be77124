/*
 * Feeds damaged and extreme variants of a sample user config to the shared fuzz body and expects a
 * stable result for each, whether or not the text loads. Check also counts the inputs that loaded,
 * so the tests can tell that the variants get past the parser. One test cuts the text and flips
 * bits at random, the other builds chosen hard cases by replacing pieces of the sample.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/fuzz/UserConfigFuzzBody.h"
#include "tests/support/ReadFileText.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// The fuzz body under the normal compiler, over seeded mutations of tester.cfg.
class UserConfigFuzz : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path folder = fs::path(*platform::GetEnv("HOME")) / "storage";
    fs::create_directories(folder);
    folder_ = Utf8ToWide(folder.string() + "/");
    tester_ = test::ReadFileText("tests/client/settings/fixtures/tester.cfg");
    // A fatal failure here keeps the test body from running, where tester_.size() - 1 would wrap
    // around for an empty text.
    ASSERT_FALSE(tester_.empty());
  }

  // Runs one input; counts the inputs that loaded.
  void Check(const std::string& text) {
    const fuzz::UserConfigFuzzResult result =
        fuzz::CheckUserConfig(reinterpret_cast<const uint8_t*>(text.data()), text.size(), folder_);
    EXPECT_TRUE(result.stable) << text.substr(0, 200);
    if (result.loaded) ++loaded_;
  }

  // The text with the first occurrence of `from` replaced.
  std::string Replaced(const std::string& from, const std::string& to) const {
    std::string text = tester_;
    const size_t at = text.find(from);
    // A piece no longer found in the sample is reported as a failure; otherwise the case would
    // quietly test the unchanged text.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }

  std::u16string folder_;
  std::string tester_;
  // Starts at 0 for each test, since every test gets its own fixture object.
  int32_t loaded_ = 0;
  // The fixed seed repeats the same mutations on each run with the same standard library.
  std::mt19937 random_{20261214};
};

TEST_F(UserConfigFuzz, TruncationsAndBitFlips) {
  Check(tester_);
  EXPECT_EQ(loaded_, 1);
  // The first cut is 0, so the empty input is covered too.
  for (size_t cut = 0; cut < tester_.size(); cut += 97) Check(tester_.substr(0, cut));
  std::uniform_int_distribution<size_t> position(0, tester_.size() - 1);
  std::uniform_int_distribution<int32_t> bit(0, 7);
  for (int32_t round = 0; round < 150; ++round) {
    std::string text = tester_;
    // One to four flips per round: round 6 gives 1 + 6 % 4 = 3. Each round starts from the intact
    // sample, so damage does not pile up.
    for (int32_t flip = 0; flip < 1 + round % 4; ++flip) {
      text[position(random_)] ^= static_cast<char>(1 << bit(random_));
    }
    Check(text);
  }
  // A loose bound, because how many damaged texts still load depends on where the flips land.
  EXPECT_GT(loaded_, 10);
}

TEST_F(UserConfigFuzz, DuplicatedNestedHugeAndManyElements) {
  std::string presets;
  for (int32_t i = 0; i < 10000; ++i)
    presets += "<preset><proto id=\"20001\" m0=\"-3\"/><slot>7</slot></preset>";
  std::string nested;
  // 200 nested units still load, while the 300 levels built below are refused.
  for (int32_t i = 0; i < 200; ++i) nested += "<unit>";
  nested += "<preset/>";
  for (int32_t i = 0; i < 200; ++i) nested += "</unit>";
  std::string deeper;
  for (int32_t i = 0; i < 300; ++i) deeper += "<a>";
  for (int32_t i = 0; i < 300; ++i) deeper += "</a>";
  const std::string shop = "    <shopfavourite>\n      <proto id=\"20001\" date=\"134411220000000000\" />\n";
  const std::string inputs[] = {
      // The first block twice.
      Replaced("<userconfig>\n", "<userconfig>\n" + tester_.substr(13, tester_.find("\n\n") - 12)),
      Replaced("    <equipfavourite>\n", "    <equipfavourite>\n<unit>" + presets + "</unit>"),
      Replaced("    <equipfavourite>\n", "    <equipfavourite>\n" + nested),
      Replaced("    <equipfavourite>\n", deeper + "    <equipfavourite>\n"),
      Replaced(shop, shop + shop.substr(20) + shop.substr(20)),
      Replaced("<timeout>45</timeout>", "<timeout>99999999999999999999999</timeout>"),
      Replaced("<level_min>5</level_min>", "<level_min>-99999999999999999999999</level_min>"),
      Replaced("<gametype>3</gametype>", "<gametype>2147483648</gametype>"),
      Replaced("date=\"134411220000000000\"", "date=\"999999999999999999999999\""),
      Replaced("date=\"134411220000000000\"", "date=\"-9223372036854775808\""),
      Replaced("b0=\"50031\"", "b0=\"99999999999999999999\""),
      Replaced("m2=\"-1\"", "m2=\"-99999999999999999999\""),
      Replaced("<slot>10001</slot>", "<slot>99999999999999999999</slot>"),
      Replaced("<equipfavourite>", "<equipfavourite><equipfavourite>"),
  };
  for (const std::string& text : inputs) Check(text);
  // All but the too deeply nested and the unbalanced documents.
  EXPECT_EQ(loaded_, 12);
}

}  // namespace
}  // namespace qlx
