/*
 * Checks which records TestLogRecorder keeps and the text under which they can be found again.
 * Lines go in through Put and are looked up through Contains and LineCount. The level decides the
 * prefix, and the prefix is part of the searched text, so looking for "Error: " finds error lines.
 */
#include "client/app/TestLogRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace qlx {
namespace {

TEST(TestLogRecorder, KeepsTheLevelPrefixOfThePlainLog) {
  const struct {
    int32_t level;
    const char* text;
    const char* found;
    const char* absent;
  } cases[] = {
      {1, "Packages loaded: 1", "Packages loaded: 1", "Error: "},
      {2, "slow frame", "Warning: slow frame", "Error: "},
      {3, "Unit not found: 7", "Error: Unit not found: 7", "Warning: "},
      {4, "out of memory", "Fatal: out of memory", "Error: "},
      {0, "plain", "plain", "Warning: "},
  };
  // A new recorder for each case keeps the line count at 1.
  for (const auto& c : cases) {
    TestLogRecorder recorder;
    recorder.Put(c.level, 2, "Main", "Tag", c.text);
    EXPECT_TRUE(recorder.Contains(c.found)) << c.level;
    EXPECT_FALSE(recorder.Contains(c.absent)) << c.level;
    EXPECT_EQ(recorder.LineCount(), 1u) << c.level;
  }
}

TEST(TestLogRecorder, AnErrorLineIsCaughtByItsPrefixAmongOthers) {
  TestLogRecorder recorder;
  recorder.Put(1, 0, "Main", "", "loading");
  // The message holds "Error" but not "Error: ", so a search that dropped the colon and space
  // would match this warning.
  recorder.Put(2, 0, "Main", "", "Error-free start");
  EXPECT_FALSE(recorder.Contains("Error: "));
  recorder.Put(3, 0, "Main", "", "file missing");
  EXPECT_TRUE(recorder.Contains("Error: file missing"));
  EXPECT_EQ(recorder.LineCount(), 3u);
}

TEST(TestLogRecorder, ChannelLinesAreNotKept) {
  TestLogRecorder recorder;
  recorder.Put(-1, 0, "Main", "", "");
  EXPECT_EQ(recorder.LineCount(), 0u);
  EXPECT_FALSE(recorder.Contains("Main"));
}

TEST(TestLogRecorder, ALongLineIsCutWithItsPrefix) {
  TestLogRecorder recorder;
  recorder.Put(3, 0, "Main", "", std::string(TestLogRecorder::kMaxLineBytes, 'x'));
  EXPECT_TRUE(recorder.Contains("Error: xxx"));
  // The prefix "Error: " takes 7 of the kMaxLineBytes bytes, so exactly kMaxLineBytes - 7 of the x
  // characters survive and a run one longer is not found.
  EXPECT_TRUE(recorder.Contains(std::string(TestLogRecorder::kMaxLineBytes - 7, 'x')));
  EXPECT_FALSE(recorder.Contains(std::string(TestLogRecorder::kMaxLineBytes - 6, 'x')));
}

}  // namespace
}  // namespace qlx
