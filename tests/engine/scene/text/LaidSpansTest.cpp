/*
 * Feeds spans to LaidSpans and probes single positions for being covered or free. A span includes
 * its left edge but not its right one, so {0, 8} covers 7.5 and leaves 8 free.
 */
#include "engine/scene/text/LaidSpans.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace qlx::test {
namespace {

TEST(LaidSpans, CoversWhatWasAddedAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> added;
    std::vector<float> covered;
    std::vector<float> free;
  };
  // In "a bridge", {2, 10} joins {0, 4} and {8, 12} into one stretch from 0 to 12, while {20, 24}
  // stays apart and 19 is free. Spans come unsorted on purpose, as the pen can jump back.
  const Case cases[] = {
      {"none", {}, {}, {0.0f, -1.0f}},
      {"one", {{0, 8}}, {0.0f, 7.5f}, {-0.5f, 8.0f}},
      {"touching", {{8, 16}, {0, 8}}, {0.0f, 8.0f, 15.9f}, {16.0f}},
      {"a gap", {{0, 8}, {16, 24}}, {7.9f, 16.0f, 23.9f}, {8.0f, 12.0f, 15.9f, 24.0f}},
      {"inside another", {{10, 20}, {0, 30}, {5, 6}}, {0.0f, 5.5f, 25.0f}, {30.0f}},
      {"a bridge", {{0, 4}, {8, 12}, {20, 24}, {2, 10}}, {3.0f, 5.0f, 11.0f, 20.0f}, {12.0f, 19.0f}},
      {"over several", {{0, 4}, {8, 12}, {20, 24}, {-1, 21}}, {-1.0f, 15.0f, 23.0f}, {24.0f, -1.5f}},
      {"the same again", {{96, 104}, {96, 104}, {96, 104}}, {96.0f, 103.0f}, {0.0f, 104.0f, 95.9f}},
      {"empty or inverted", {{5, 5}, {7, 6}}, {}, {5.0f, 6.0f, 6.5f}},
      {"negative", {{-65536, -65528}}, {-65536.0f, -65529.0f}, {-65528.0f, -65537.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaidSpans spans;
    for (const auto& [left, right] : c.added) spans.Add(left, right);
    for (float x : c.covered) EXPECT_TRUE(spans.Covers(x)) << x;
    for (float x : c.free) EXPECT_FALSE(spans.Covers(x)) << x;
    spans.Clear();
    // After Clear the same object must have forgotten its old spans.
    for (float x : c.covered) EXPECT_FALSE(spans.Covers(x)) << "cleared: " << x;
  }
}

}  // namespace
}  // namespace qlx::test
