/*
 * Replays the files of the handler corpus through fuzz::CheckHandlerInput, whole, shortened and
 * with altered bytes, so an ordinary test run repeats part of what the fuzz target does. SetUp
 * loads the prototypes and then the seeds before a test body starts, and the tests share only
 * these and the recording log. The paths are relative, so the working directory must be the one
 * that holds data and tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/PrototypeRepository.h"
#include "platform/Environment.h"
#include "tests/fuzz/HandlersFuzzBody.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// The fuzz body under the normal compiler, over the committed seeds (the lobby peer's bodies), their cuts
// and seeded bit flips.
class HandlersFuzz : public testing::Test {
 protected:
  void SetUp() override {
    log_ = AttachRecordingLog();
    Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff");
    for (const auto& entry : fs::directory_iterator("tests/fuzz/corpus/handlers")) {
      seeds_.push_back(test::ReadFileText(entry.path()));
    }
    // Stops on a wrong or half-filled folder. Without the count the loops below would pass over no
    // seeds at all.
    ASSERT_EQ(seeds_.size(), 24u);
  }

  static bool Check(const std::string& input) {
    return fuzz::CheckHandlerInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }

  std::shared_ptr<RecordingLogTarget> log_;
  std::vector<std::string> seeds_;
};

TEST_F(HandlersFuzz, EverySeedIsReadWhole) {
  for (const std::string& seed : seeds_) {
    // Lines left by the seed before would otherwise be held against this one.
    log_->lines.clear();
    EXPECT_TRUE(Check(seed));
    EXPECT_FALSE(log_->HasLineWith("Stream has unprocessed data")) << seed.size();
    EXPECT_FALSE(log_->HasLineWith("cut short")) << seed.size();
  }
}

TEST_F(HandlersFuzz, EveryCutOfEverySeedKeepsTheRules) {
  for (const std::string& seed : seeds_) {
    for (size_t size = 0; size <= seed.size(); ++size) EXPECT_TRUE(Check(seed.substr(0, size))) << size;
  }
}

TEST_F(HandlersFuzz, BitFlipsAndHugeCountsKeepTheRules) {
  std::mt19937 random(20261215);
  for (const std::string& seed : seeds_) {
    // Flips start at byte 1. A seed of one byte would give the range 1 to 0, which
    // uniform_int_distribution does not allow.
    if (seed.size() < 2) continue;
    std::uniform_int_distribution<size_t> position(1, seed.size() - 1);
    std::uniform_int_distribution<int32_t> bit(0, 7);
    for (int32_t round = 0; round < 40; ++round) {
      std::string input = seed;
      // Rounds 0, 1 and 2 make one, two and three flips, then the pattern repeats. Two flips can
      // hit the same bit and cancel out.
      for (int32_t flip = 0; flip < 1 + round % 3; ++flip)
        input[position(random)] ^= static_cast<char>(1 << bit(random));
      EXPECT_TRUE(Check(input));
    }
    // A count of 65535 over the first bytes of the body.
    for (size_t at = 1; at + 2 <= seed.size() && at < 4; ++at) {
      std::string input = seed;
      input[at] = '\xFF';
      input[at + 1] = '\xFF';
      EXPECT_TRUE(Check(input));
    }
  }
}

}  // namespace
}  // namespace qlx
