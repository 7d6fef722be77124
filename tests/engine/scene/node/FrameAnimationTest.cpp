/*
 * Steps frame animations by chosen amounts of time and checks the resulting frame and whether the
 * node's last update time moved. A table covers looping, clamping, bouncing, random starts, odd
 * rates and reversed ranges in a single step; the sequence cases cover what carries over between
 * steps and how the frame reaches the sprite. An update that is too short for a frame leaves the
 * last update time alone, so short updates add up.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/render/QlxSprite.h"
#include "engine/scene/render/QlxTexture.h"
#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

constexpr int64_t kFirstUpdate = -1;  // the row's update is the node's first
// Lies outside the frame ranges in the table, so it cannot be mistaken for a real expected frame.
constexpr int32_t kAnyInRange = -100;

// One animation setup, the time that passes and the result. A current frame of -1 asks for a
// random start, and expectedMoved refers to the last update time, not to the frame.
struct FrameRow {
  const char* name;
  int32_t first, last, fps;
  bool looped, forward, pingPong;
  int32_t current;
  int64_t elapsed;
  int32_t expectedCurrent;
  bool expectedMoved;
};

// Makes gtest print the row's name instead of its raw bytes.
void PrintTo(const FrameRow& row, std::ostream* out) { *out << row.name; }

class FrameAnimationTest : public NodeFixture, public testing::WithParamInterface<FrameRow> {};

TEST_P(FrameAnimationTest, Step) {
  const FrameRow& row = GetParam();
  auto node = MakeNode();
  node->SetTexture(MakeIntrusive<QlxTexture>(64, 16));
  node->SetVisualProperties(VisualProperties(8, 8, -1, -1));
  FrameAnimation animation(row.first, row.last, row.fps, true);
  animation.islooped = row.looped;
  animation.isforward = row.forward;
  animation.swapdirection = row.pingPong;
  node->SetAnimation(animation);
  node->GetAnimation()->currentframe = row.current;
  // The random start takes the draw modulo the number of frames: 7 % 4 = 3, and 2 + 3 = 5 for the
  // range 2 to 5 in either order.
  Script({7});
  // The first update sets the time from which elapsed is measured. First-update rows skip it and
  // use no elapsed time.
  if (row.elapsed != kFirstUpdate) {
    node->Update();
    SetNow(Now() + row.elapsed);
  }
  const int64_t before = node->GetLastUpdateTime();
  node->Update();
  const int32_t current = node->GetAnimation()->currentframe;
  if (row.expectedCurrent == kAnyInRange) {
    EXPECT_GE(current, std::min(row.first, row.last));
    EXPECT_LE(current, std::max(row.first, row.last));
  } else {
    EXPECT_EQ(current, row.expectedCurrent);
  }
  EXPECT_EQ(node->GetLastUpdateTime() != before, row.expectedMoved);
}

// The frame time is 1000 / fps in whole milliseconds, 33 for 30 fps. Rates of zero or below behave
// like 1 fps, and 5000 fps is held to one frame per millisecond. Bouncing reflects at the ends: 2
// + 3 = 5 in the range 0 to 3 comes back to 1. Thirty days are 2,592,000,000 ms, more than an
// int32_t holds, which is why the product starts from an int64_t.
INSTANTIATE_TEST_SUITE_P(
    Rows, FrameAnimationTest,
    testing::Values(FrameRow{"OneFramePer33ms", 0, 9, 30, true, true, false, 0, 33, 1, true},
                    FrameRow{"BelowFrameTimeAccumulates", 0, 9, 30, true, true, false, 0, 32, 0, false},
                    FrameRow{"OneFpsTwoAndAHalfSeconds", 0, 9, 1, true, true, false, 0, 2500, 2, true},
                    FrameRow{"Loops", 0, 3, 10, true, true, false, 3, 100, 0, true},
                    FrameRow{"Clamps", 0, 3, 10, false, true, false, 3, 200, 3, true},
                    FrameRow{"BackwardLoops", 0, 3, 10, true, false, false, 0, 100, 3, true},
                    FrameRow{"BackwardClamps", 0, 3, 10, false, false, false, 1, 300, 0, true},
                    FrameRow{"PingPongOnceBounces", 0, 3, 10, false, true, true, 2, 300, 1, true},
                    FrameRow{"PingPongLoopedBounces", 0, 3, 10, true, true, true, 2, 500, 1, true},
                    FrameRow{"RandomStart", 2, 5, 10, true, true, false, -1, kFirstUpdate, 5, true},
                    FrameRow{"RandomStartReversedRange", 5, 2, 10, true, true, false, -1, kFirstUpdate, 5,
                             true},
                    FrameRow{"FpsZero", 0, 9, 0, true, true, false, 0, 2000, 2, true},
                    FrameRow{"FpsNegative", 0, 9, -5, true, true, false, 0, 2000, 2, true},
                    FrameRow{"Fps5000", 0, 9, 5000, true, true, false, 0, 5, 5, true},
                    FrameRow{"ReversedRange", 4, 3, 30, true, true, false, 4, 100, 4, true},
                    FrameRow{"NegativeLast", 0, -1, 30, true, false, false, 0, 100, 0, true},
                    FrameRow{"SpanZeroPingPong", 2, 2, 30, true, true, true, 2, 100, 2, true},
                    FrameRow{"ThirtyDays", 0, 9, 30, true, true, true, 0, int64_t{30} * 24 * 3600 * 1000,
                             kAnyInRange, true},
                    FrameRow{"ThirtyDaysBackward", 0, 9, 30, true, false, false, 0,
                             int64_t{30} * 24 * 3600 * 1000, kAnyInRange, true}),
    [](const testing::TestParamInfo<FrameRow>& info) { return info.param.name; });

class FrameAnimationSequenceTest : public NodeFixture {};

TEST_F(FrameAnimationSequenceTest, RemainderIsDroppedAndPingPongClampsAfterItsBounce) {
  auto node = MakeNode();
  FrameAnimation animation(0, 9, 1, true);
  node->SetAnimation(animation);
  node->Update();
  SetNow(Now() + 2500);
  node->Update();
  // Two whole frames are counted and the remaining 500 ms are lost, because the last update time
  // moves to now.
  ASSERT_EQ(node->GetAnimation()->currentframe, 2);
  SetNow(Now() + 500);  // 1000 ms since the first step, but only 500 since the counted one
  node->Update();
  EXPECT_EQ(node->GetAnimation()->currentframe, 2);

  auto bouncing = MakeNode();
  FrameAnimation pingPong(0, 3, 10, true);
  pingPong.islooped = false;
  pingPong.swapdirection = true;
  pingPong.currentframe = 2;
  bouncing->SetAnimation(pingPong);
  bouncing->Update();
  SetNow(Now() + 300);
  bouncing->Update();
  EXPECT_EQ(bouncing->GetAnimation()->currentframe, 1);
  EXPECT_FALSE(bouncing->GetAnimation()->isforward);
  // A bounce without looping uses up swapdirection, so the next step, 1 - 3, clamps at 0 instead
  // of turning again.
  EXPECT_FALSE(bouncing->GetAnimation()->swapdirection);
  SetNow(Now() + 300);
  bouncing->Update();
  EXPECT_EQ(bouncing->GetAnimation()->currentframe, 0);
}

TEST_F(FrameAnimationSequenceTest, SpriteShowsTheFrame) {
  auto node = MakeNode();
  node->SetTexture(MakeIntrusive<QlxTexture>(64, 16));
  node->SetVisualProperties(VisualProperties(8, 8, -1, -1));
  node->SetAnimation(FrameAnimation(0, 7, 10, true));
  node->Update();
  SetNow(Now() + 300);
  node->Update();
  const float u = node->GetSprite()->GetQuad().vertices[0].u;
  // Three frames at 100 ms each select the fourth 8-pixel cell of the 64-pixel texture, so u is 24
  // / 64 = 0.375.
  EXPECT_FLOAT_EQ(u, 3.0f * 8.0f / 64.0f);
}

}  // namespace
}  // namespace qlx::test
