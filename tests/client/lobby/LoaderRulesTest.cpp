/*
 * NextLoaderStep is checked as a pure function: state, remaining frames, elapsed time and login go
 * in, and the next state with the step to perform comes out. The table covers each state from 0 to
 * 5 and both sides of the time limits, with no screen or clock involved.
 */
#include "client/lobby/LoaderRules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qlx::test::loader_rules_test {
namespace {

struct Case {
  const char* what;
  int32_t state;
  // Above zero it holds state 0 whatever the time: with 1 left, even 5000 ms do nothing.
  int64_t framesLeft;
  // Milliseconds. 300 already preloads, while 2000 and 30000 must be exceeded: 2001 starts and
  // 30001 gives up.
  int64_t elapsed;
  bool complete;
  uint8_t status;
  LoaderDecision expected;
};

// The status of a login without a reply. Both 0 and 3 count as answered, and an answer wins over
// the deadline at 30001.
constexpr uint8_t kUnanswered = 255;

TEST(LoaderRules, OneUpdateByStateTimeAndLogin) {
  const Case cases[] = {
      {"frames left", 0, 1, 5000, false, kUnanswered, {0, LoaderStep::kNothing}},
      {"before 300 ms", 0, 0, 299, false, kUnanswered, {0, LoaderStep::kNothing}},
      {"preload at 300 ms", 0, 0, 300, false, kUnanswered, {1, LoaderStep::kPreload}},
      {"no login, early", 1, -1, 2000, false, kUnanswered, {1, LoaderStep::kNothing}},
      {"no login, due", 1, -1, 2001, false, kUnanswered, {4, LoaderStep::kStart}},
      {"answered login acts as 3", 1, -1, 2001, true, 0, {4, LoaderStep::kStart}},
      {"awaited login", 1, -1, 400, true, kUnanswered, {2, LoaderStep::kShowAuthorization}},
      {"awaited login after 2 s", 1, -1, 5000, true, kUnanswered, {2, LoaderStep::kShowAuthorization}},
      {"still waiting", 2, -5, 30000, true, kUnanswered, {2, LoaderStep::kNothing}},
      {"answer came", 2, -5, 5000, true, 3, {3, LoaderStep::kNothing}},
      {"answer at the deadline", 2, -5, 30001, true, 0, {3, LoaderStep::kNothing}},
      {"gave up", 2, -5, 30001, true, kUnanswered, {5, LoaderStep::kGiveUp}},
      {"state 3 starts", 3, -5, 5016, true, 0, {4, LoaderStep::kStart}},
      {"state 3 waits for 2 s", 3, -5, 1500, true, 0, {3, LoaderStep::kNothing}},
      {"started", 4, -5, 90000, false, kUnanswered, {4, LoaderStep::kNothing}},
      {"gave up stays", 5, -5, 90000, true, kUnanswered, {5, LoaderStep::kNothing}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextLoaderStep(c.state, c.framesLeft, c.elapsed, c.complete, c.status), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace qlx::test::loader_rules_test
