/*
 * Plays keyframes back on a scene node and checks the position, scale, rotation and colour it
 * shows. A typical test adds keyframes stamped in clock milliseconds, moves the manual clock with
 * SetNow, calls Update and then reads the interpolated values. Between keyframes a channel runs
 * from one to the next; before its first keyframe it runs from a base, the value and time the node
 * took at an earlier update. The tests also cover which keyframes are replaced, purged or emptied,
 * and how ShiftTime moves the stamps. A base time of 0 and a last applied time of -1 both mean not
 * set.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/node/NodeFixture.h"

namespace qlx::test {
namespace {

class KeyframeTest : public NodeFixture {
 protected:
  // The time is an absolute clock time in milliseconds, not a delay, so callers add Now()
  // themselves.
  IntrusivePtr<Keyframe> At(int64_t time) { return MakeIntrusive<Keyframe>(time); }
};

TEST_F(KeyframeTest, NewKeyframeCarriesNothing) {
  Keyframe keyframe;
  EXPECT_TRUE(keyframe.IsEmpty());
  EXPECT_FALSE(keyframe.IsPassed());
  EXPECT_FALSE(keyframe.HasPosition() || keyframe.HasRotation() || keyframe.HasScale() ||
               keyframe.HasColor());
  keyframe.SetUniformScale(2);
  EXPECT_FALSE(keyframe.IsEmpty());
  // Clearing drops only the mark that the keyframe carries a scale. The value (2, 2) stays
  // readable, so callers must ask HasScale before they use GetScale.
  keyframe.ClearScale();
  EXPECT_TRUE(keyframe.IsEmpty());
  EXPECT_EQ(keyframe.GetScale(), Vector2f(2, 2));
}

TEST_F(KeyframeTest, PositionHalfwayAtTheMidpoint) {
  auto node = MakeNode();
  auto first = At(Now() + 1000);
  first->SetPositionXYZ(0, 0, 0);
  auto second = At(Now() + 2000);
  second->SetPositionXYZ(100, -50, 10);
  node->AddKeyframe(first);
  node->AddKeyframe(second);
  // Now() is read afresh each time, so the offsets add up: the updates run at 1000, 1500 and 2100
  // ms after the start, against keyframes at 1000 and 2000.
  SetNow(Now() + 1000);
  node->Update();
  EXPECT_EQ(*node->GetPosition(), Vector3f(0, 0, 0));
  SetNow(Now() + 500);
  node->Update();
  EXPECT_FLOAT_EQ(node->GetPosition()->x, 50.0f);
  EXPECT_FLOAT_EQ(node->GetPosition()->y, -25.0f);
  EXPECT_FLOAT_EQ(node->GetPosition()->z, 5.0f);
  // This is 100 ms past the last keyframe. The position must stop at its value and not run on
  // along the line.
  SetNow(Now() + 600);
  node->Update();
  EXPECT_EQ(*node->GetPosition(), Vector3f(100, -50, 10));
  EXPECT_FALSE(node->HasPendingKeyframes());
}

TEST_F(KeyframeTest, ColourBytewiseInIntegersWithTruncation) {
  auto node = MakeNode();
  auto start = At(Now());
  start->SetColor(0x00000000u);
  auto end = At(Now() + 300);
  end->SetColor(0xFFFFFFFFu);
  node->Update();
  node->AddKeyframe(start);
  node->AddKeyframe(end);
  // A third of the way, each of the four bytes is 255·100/300 = 85, which is 0x55.
  SetNow(Now() + 100);
  node->Update();
  EXPECT_EQ(node->GetVisualProperties()->color[0], 0x55555555u);
  // One more millisecond tells truncation from rounding, which would give 86 (0x56).
  SetNow(Now() + 1);
  node->Update();
  EXPECT_EQ(node->GetVisualProperties()->color[0], 0x55555555u);  // 255·101/300 = 85.85 → 85
}

TEST_F(KeyframeTest, SameTimeOverwritesAndPastKeyframeAppliesAtOnce) {
  auto node = MakeNode();
  node->Update();
  auto a = At(Now() + 500);
  a->SetRotation(1.0f);
  node->AddKeyframe(a);
  // A keyframe at a time already in the list replaces the old one as a whole. The channels are not
  // merged, so the rotation of the first is lost.
  auto b = At(Now() + 500);
  b->SetUniformScale(3.0f);
  node->AddKeyframe(b);
  ASSERT_EQ(node->GetKeyframes().size(), 1u);
  EXPECT_FALSE(node->GetKeyframes()[0]->HasRotation());
  EXPECT_TRUE(node->GetKeyframes()[0]->HasScale());

  auto past = At(Now() - 10);
  past->SetPositionXYZ(4, 5, 6);
  // The stamp lies 10 ms behind the clock, so AddKeyframe itself applies the position, with no
  // Update in between. The channel's base time becomes the keyframe's own time, not the current
  // one.
  node->AddKeyframe(past);
  EXPECT_EQ(*node->GetPosition(), Vector3f(4, 5, 6));
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kPosition), Now() - 10);
}

TEST_F(KeyframeTest, ChannelBasesAreTakenLazilyAtTheNextUpdate) {
  auto node = MakeNode();
  node->SetPositionXYZ(10, 0, 0);
  auto target = At(Now() + 1000);
  target->SetPositionXYZ(20, 0, 0);
  node->AddKeyframe(target);
  // Adding a keyframe takes no base yet; 0 marks it as still open.
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kPosition), 0);
  SetNow(Now() + 500);
  // Set before the first update, this position becomes the base in place of (10, 0, 0).
  node->SetPositionXYZ(0, 0, 0);
  node->Update();  // base = (0, 0, 0) now; the next keyframe 500 ms away
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kPosition), Now());
  EXPECT_EQ(node->GetPosition()->x, 0.0f);
  // The base was taken at 500 ms and the keyframe is due at 1000, so 750 is halfway: 0 + 20·0.5 =
  // 10. Counted from the time of adding, it would be 15.
  SetNow(Now() + 250);
  node->Update();
  EXPECT_FLOAT_EQ(node->GetPosition()->x, 10.0f);
}

TEST_F(KeyframeTest, PurgeOnlyWhileCleanupPending) {
  auto source = MakeNode();
  auto copy = StaticPointerCast<SceneNode>(source->Clone(false));  // copies have cleanup pending
  auto original = MakeNode();
  // Both nodes go through the same steps and differ only in the pending cleanup. The copy drops
  // its passed keyframe, while the original keeps it, marked as passed.
  for (auto& node : {copy, original}) {
    auto passed = At(Now() - 5);
    passed->SetRotation(0.5f);
    node->AddKeyframe(passed);
    node->Update();
  }
  EXPECT_TRUE(copy->GetKeyframes().empty());
  ASSERT_EQ(original->GetKeyframes().size(), 1u);
  EXPECT_TRUE(original->GetKeyframes()[0]->IsPassed());
  EXPECT_FLOAT_EQ(*original->GetRotation(), 0.5f);
}

TEST_F(KeyframeTest, ClearChannelUsesChannelNumbers) {
  // The flags tell which channels the keyframe must still carry after the clear. The numbers are 0
  // position, 1 scale, 2 rotation and 3 colour, so scale comes before rotation.
  struct Case {
    int32_t channel;
    bool position, scale, rotation, color;
  };
  const Case cases[] = {{0, false, true, true, true},
                        {1, true, false, true, true},
                        {2, true, true, false, true},
                        {3, true, true, true, false}};
  for (const Case& c : cases) {
    auto node = MakeNode();
    auto keyframe = At(Now() + 100);
    keyframe->SetPositionXYZ(1, 1, 1);
    keyframe->SetUniformScale(2);
    keyframe->SetRotation(1);
    keyframe->SetColor(0xFF000000u);
    node->AddKeyframe(keyframe);
    node->ClearChannel(c.channel);
    // Three channels are left, so the keyframe itself must survive.
    ASSERT_EQ(node->GetKeyframes().size(), 1u);
    const Keyframe& k = *node->GetKeyframes()[0];
    EXPECT_EQ(k.HasPosition(), c.position) << c.channel;
    EXPECT_EQ(k.HasScale(), c.scale) << c.channel;
    EXPECT_EQ(k.HasRotation(), c.rotation) << c.channel;
    EXPECT_EQ(k.HasColor(), c.color) << c.channel;
    // The only keyframe no longer carries this channel, which therefore stops being active.
    EXPECT_FALSE(node->IsChannelActive(c.channel));
  }
}

TEST_F(KeyframeTest, ClearChannelErasesEmptiedKeyframes) {
  auto node = MakeNode();
  auto keyframe = At(Now() + 100);
  keyframe->SetRotation(1);
  node->AddKeyframe(keyframe);
  // Rotation was all the keyframe carried. Once empty it is removed from the list rather than kept
  // as a stamp without effect.
  node->ClearChannel(KeyframeNode::kRotation);
  EXPECT_TRUE(node->GetKeyframes().empty());
}

TEST_F(KeyframeTest, ScaleKeyframesOnOffAndPending) {
  auto node = MakeNode();
  // The arguments are on or off, the two times, and the uniform scale at each of them.
  node->SetScaleKeyframes(true, Now() + 100, Now() + 300, 1.0f, 3.0f);
  ASSERT_EQ(node->GetKeyframes().size(), 2u);
  EXPECT_TRUE(node->HasPendingKeyframes());
  EXPECT_TRUE(node->IsChannelActive(KeyframeNode::kScale));
  // 200 lies midway between the stamps 100 and 300, so the scale is 1 + (3 − 1)·0.5 = 2.
  SetNow(Now() + 200);
  node->Update();
  EXPECT_FLOAT_EQ(node->GetScale()->x, 2.0f);  // from the first keyframe, halfway to the second
  SetNow(Now() + 100);
  node->Update();
  EXPECT_FLOAT_EQ(node->GetScale()->y, 3.0f);
  // Switching off clears the scale channel, and the zero times and scales add no new keyframes.
  node->SetScaleKeyframes(false, 0, 0, 0, 0);
  EXPECT_FALSE(node->IsChannelActive(KeyframeNode::kScale));
  EXPECT_FALSE(node->HasPendingKeyframes());
}

TEST_F(KeyframeTest, ShiftTimeMovesSetStampsOnly) {
  auto node = MakeNode();
  auto keyframe = At(100);
  keyframe->SetRotation(1);
  node->AddKeyframe(keyframe);
  // Before any update only the keyframe has a real stamp, 100 + 1000 = 1100. The markers -1 and 0
  // must stay as they are, or an unset time would pass for a set one.
  node->ShiftTime(1000, true);
  EXPECT_EQ(node->GetLastAppliedTime(), -1);
  EXPECT_EQ(node->GetKeyframes()[0]->GetTime(), 1100);
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kRotation), 0);
  EXPECT_EQ(node->GetDeathTime(), 0);
  // The clock is far past 1100, so this update applies the keyframe and also takes a base for
  // scale, which has no keyframe. Both are now set and follow the next shift.
  node->Update();
  ASSERT_EQ(node->GetLastAppliedTime(), 1100);
  ASSERT_EQ(node->GetChannelBaseTime(KeyframeNode::kScale), Now());
  node->ShiftTime(-50, false);
  EXPECT_EQ(node->GetLastAppliedTime(), 1050);
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kScale), Now() - 50);
}

TEST_F(KeyframeTest, KeyframeAddedAfterUpdatesWithoutOneStartsFromTheFirstUpdatesBase) {
  auto node = MakeNode();
  node->SetPositionXYZ(10, 0, 0);
  node->Update();  // at 100000: every channel's base is taken here, once
  SetNow(100100);
  node->SetPositionXYZ(0, 0, 0);
  node->Update();
  // The second update leaves the base alone, so the move to (0, 0, 0) does not enter it.
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kPosition), 100000);
  auto target = At(101000);
  target->SetPositionXYZ(20, 0, 0);
  node->AddKeyframe(target);  // the channels without keyframes drop their bases
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kPosition), 100000);
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kColor), 0);
  SetNow(100500);
  node->Update();  // halfway from (10, 0, 0) at 100000 to the keyframe at 101000
  EXPECT_FLOAT_EQ(node->GetPosition()->x, 15.0f);
  // Position has a keyframe and keeps its first base. Colour lost its base when the keyframe was
  // added and takes a new one at this update.
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kPosition), 100000);
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kColor), 100500);
}

TEST_F(KeyframeTest, ShiftTimeWithoutKeyframesMovesTakenBasesOnly) {
  auto fresh = MakeNode();
  fresh->ShiftTime(1000, false);
  EXPECT_EQ(fresh->GetLastAppliedTime(), -1);
  EXPECT_TRUE(fresh->GetKeyframes().empty());
  for (int32_t channel = 0; channel < 4; ++channel) EXPECT_EQ(fresh->GetChannelBaseTime(channel), 0);

  auto node = MakeNode();
  node->Update();  // bases at 100000
  SetNow(100050);
  node->Update();
  // All taken bases move along: 100000 − 400 = 99600.
  node->ShiftTime(-400, false);
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kScale), 99600);
  node->ShiftTime(-99600, false);  // a base shifted onto 0 is taken anew by the next update
  EXPECT_EQ(node->GetChannelBaseTime(KeyframeNode::kScale), 0);
  SetNow(100100);
  node->Update();
  for (int32_t channel = 0; channel < 4; ++channel) EXPECT_EQ(node->GetChannelBaseTime(channel), 100100);
  // Updates without keyframes take bases but apply nothing, so this marker never left -1.
  EXPECT_EQ(node->GetLastAppliedTime(), -1);
}

}  // namespace
}  // namespace qlx::test
