/*
 * Runs the sign-in reply fuzz check as an ordinary test. SetUp loads the seed files, and each test
 * derives inputs from them, by cutting or by flipping bits, and hands them to CheckSignInReply,
 * whose answer must be true.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Environment.h"
#include "tests/fuzz/SignInRepliesFuzzBody.h"
#include "tests/support/ReadFileText.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx {
namespace {

namespace fs = std::filesystem;

// The fuzz body under the normal compiler, over the committed seeds, their cuts and seeded bit flips.
class SignInRepliesFuzz : public testing::Test {
 protected:
  void SetUp() override {
    log_ = AttachRecordingLog();
    Core::Instance().SetStorageFolder(Utf8ToWide(platform::GetEnv("TMPDIR").value_or("/tmp") + "/"));
    // The path is relative, so the test must be started from the folder that holds tests/.
    for (const auto& entry : fs::directory_iterator("tests/fuzz/corpus/signin_replies")) {
      seeds_.push_back(test::ReadFileText(entry.path()));
    }
    // The exact count makes a missing seed fail loudly instead of quietly testing less. Adding a
    // seed means changing this number.
    ASSERT_EQ(seeds_.size(), 7u);
  }

  bool Check(const std::string& input) {
    return fuzz::CheckSignInReply(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  }

  std::shared_ptr<RecordingLogTarget> log_;
  std::vector<std::string> seeds_;
};

TEST_F(SignInRepliesFuzz, SeedsAndEveryCutApplyWholeOrNothing) {
  for (const std::string& seed : seeds_) {
    // Both ends are included, so the empty input and the whole seed are checked too.
    for (size_t size = 0; size <= seed.size(); ++size) EXPECT_TRUE(Check(seed.substr(0, size))) << size;
  }
}

TEST_F(SignInRepliesFuzz, BitFlipsApplyWholeOrNothing) {
  // The fixed seed repeats the same flips on each run, so a failure can be reproduced.
  std::mt19937 random(20261214);
  for (const std::string& seed : seeds_) {
    // Positions start at 1, so the first byte of a seed is never changed.
    std::uniform_int_distribution<size_t> position(1, seed.size() - 1);
    std::uniform_int_distribution<int32_t> bit(0, 7);
    for (int32_t round = 0; round < 60 && seed.size() > 1; ++round) {
      std::string input = seed;
      // The number of flips cycles through 1, 2 and 3, which gives 20 of the 60 rounds to each.
      for (int32_t flip = 0; flip < 1 + round % 3; ++flip)
        input[position(random)] ^= static_cast<char>(1 << bit(random));
      EXPECT_TRUE(Check(input));
    }
  }
}

}  // namespace
}  // namespace qlx
