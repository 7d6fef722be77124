/*
 * Feeds an experience gauge through SetExperience and reads back the fill scale, the caret, the
 * captions and which parts are visible. The fixture puts the localizer, the recording graph and
 * the recording sound player in place first and then builds the gauge on a pushed screen, so the
 * side effects of a call can be counted as played sounds and registered nodes. Tests advance the
 * clock themselves, because the counting sound and the flying copy depend on the time since the
 * last one. The last test calls the arithmetic behind the gauge directly, without a screen.
 */
#include "client/gui/ExpirienceGauge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/ExpirienceGaugeRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "tests/client/gui/ResultsLocalizer.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test::expirience_gauge_test {
namespace {

// A gauge under a screen on the real stack; the system timer moved by hand; what would play recorded.
class ExpirienceGaugeTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // A new gauge already shows localized captions, such as "1 0" made from the pattern "%d %d",
    // so the texts must be set before the gauge is built.
    TextLocalizerRegistry::Set(std::make_shared<ResultsLocalizer>());
    graph = std::make_unique<RecordingGraph>(true);
    sound = std::make_unique<RecordingSoundPlayer>();
    AdvanceTime(10000);
    host = Push(kStack);
    gauge = MakeIntrusive<ExpirienceGauge>(host->GetRoot());
  }
  // Releases in the reverse order of SetUp: the gauge goes while its screen, the sound player and
  // the graph still exist.
  void TearDown() override {
    gauge.reset();
    host.reset();
    sound.reset();
    graph.reset();
    PopupFixture::TearDown();
  }

  // The fill is stretched by its node's x scale, from 0 for an empty level to 1 for a full one;
  // its y scale stays 1.
  float FillScale() const { return gauge->GetFill()->GetNode()->GetScale()->x; }
  int32_t Ticks() const {
    int32_t count = 0;
    // Matches the whole path, so other sounds played in a test do not count as ticks.
    for (const std::string& played : sound->played) count += played == "/sound/counter.ogg" ? 1 : 0;
    return count;
  }
  // Flying copies: registered clones of the caret, drawn additively.
  int32_t FlyingCopies() const {
    int32_t count = 0;
    for (const HierarchyNode* node : graph->Registered()) {
      // The graph registers nodes of several kinds; the cast gives null for one that is no
      // SceneNode, and such a node is passed over.
      const auto* scene = NodeCast<const SceneNode>(node);
      count += scene != nullptr && scene->GetMaterial() == 1 ? 1 : 0;
    }
    return count;
  }

  std::unique_ptr<RecordingGraph> graph;
  std::unique_ptr<RecordingSoundPlayer> sound;
  IntrusivePtr<TestScreen> host;
  IntrusivePtr<ExpirienceGauge> gauge;
};

using ExpirienceGauge = ExpirienceGaugeTest;

TEST_F(ExpirienceGauge, ANewGaugeShowsLevelOneWithAnEmptyFill) {
  EXPECT_EQ(gauge->GetLevel(), 1);
  EXPECT_EQ(gauge->GetLevelStart(), 0);
  EXPECT_EQ(gauge->GetNextLevelStart(), 1000);
  // Minus one means that nothing has been fed yet. It differs from 0, so a first feed of 0 is
  // still taken as a change.
  EXPECT_EQ(gauge->GetExperience(), -1);
  EXPECT_FLOAT_EQ(gauge->GetBarWidth(), 300.0f);
  EXPECT_FLOAT_EQ(FillScale(), 0.0f);
  EXPECT_EQ(gauge->GetLeftLabel()->GetCaption(), u"1 0");
  // The right label names the next level, one above the current, and the experience at which it
  // starts.
  EXPECT_EQ(gauge->GetRightLabel()->GetCaption(), u"2 1000");
  EXPECT_EQ(gauge->GetCaret()->GetCaption(), u"-1");
  EXPECT_EQ(gauge->GetTitle()->GetCaption(), u"Experience");
  EXPECT_EQ(gauge->GetTitle()->GetPosition(), Vector3f(0.0f, 22.0f, -0.5f));
  EXPECT_EQ(gauge->GetLeftLabel()->GetPosition(), Vector3f(-130.0f, 25.0f, -0.5f));
  EXPECT_EQ(gauge->GetRightLabel()->GetPosition(), Vector3f(130.0f, 25.0f, -0.5f));
  EXPECT_TRUE(gauge->GetTickEffects());
  // The components hang under one root in the order bar, fill, caret, left, right, title.
  const std::vector<IntrusivePtr<GUIComponent>>& parts = gauge->GetRoot()->GetChildren();
  const std::vector<IntrusivePtr<GUIComponent>> expected = {gauge->GetBar(),        gauge->GetFill(),
                                                            gauge->GetCaret(),      gauge->GetLeftLabel(),
                                                            gauge->GetRightLabel(), gauge->GetTitle()};
  EXPECT_EQ(parts, expected);
  EXPECT_EQ(Ticks(), 0);
}

TEST_F(ExpirienceGauge, FeedingTheSameOrANegativeExperienceChangesNothing) {
  AdvanceTime(1000);
  // More than 150 ms have passed, so this feed also plays a tick and sends off one copy.
  gauge->SetExperience(1500, 1200, 3960, 2);
  ASSERT_EQ(Ticks(), 1);
  // Makes another tick due. The count can then stay at 1 only because the feed was ignored, not
  // because it came too early.
  AdvanceTime(1000);
  for (int64_t experience : {int64_t{1500}, int64_t{-1}, int64_t{-5000}}) {
    // Level and thresholds differ from those shown, so a call that was applied in part would show
    // up as level 7 or as a new left label.
    gauge->SetExperience(experience, 0, 10, 7);
    EXPECT_EQ(gauge->GetExperience(), 1500) << experience;
    EXPECT_EQ(gauge->GetLevel(), 2) << experience;
    EXPECT_EQ(gauge->GetLeftLabel()->GetCaption(), u"2 1200") << experience;
  }
  EXPECT_EQ(Ticks(), 1);
  EXPECT_EQ(FlyingCopies(), 1);
}

TEST_F(ExpirienceGauge, TheFillAndTheCaretFollowTheShareOfTheLevel) {
  const struct {
    int64_t experience, start, next;
    // The fill is (experience - start) / (next - start), held within 0 and 1, and the caret stands
    // at (fill - 0.5) * 300. For 1750 between 1000 and 2000 that is 0.75 and 75. A span of zero or
    // less gives an empty fill.
    float fill, caretX;
  } cases[] = {
      {500, 1000, 2000, 0.0f, -150.0f},  // below the start
      {1000, 1000, 2000, 0.0f, -150.0f}, {1500, 1000, 2000, 0.5f, 0.0f},   {1750, 1000, 2000, 0.75f, 75.0f},
      {2000, 1000, 2000, 1.0f, 150.0f},  {9000, 1000, 2000, 1.0f, 150.0f},  // above the next
      {1234, 2000, 2000, 0.0f, -150.0f},                                    // equal thresholds
      {1235, 3000, 2000, 0.0f, -150.0f},                                    // crossed thresholds
  };
  // One gauge takes the cases in turn, so no two neighbours may have the same experience: the
  // second would be ignored.
  for (const auto& one : cases) {
    gauge->SetExperience(one.experience, one.start, one.next, 3);
    EXPECT_FALSE(std::isnan(FillScale())) << one.experience;
    EXPECT_FLOAT_EQ(FillScale(), one.fill) << one.experience;
    EXPECT_FLOAT_EQ(gauge->GetFill()->GetNode()->GetScale()->y, 1.0f);
    EXPECT_EQ(gauge->GetCaret()->GetPosition(), Vector3f(one.caretX, -32.0f, -0.9f)) << one.experience;
    EXPECT_EQ(gauge->GetCaret()->GetCaption(), Utf8ToWide(std::to_string(one.experience)));
  }
  // The labels show the thresholds as fed, even when they are crossed as in the last case.
  EXPECT_EQ(gauge->GetLeftLabel()->GetCaption(), u"3 3000");
  EXPECT_EQ(gauge->GetRightLabel()->GetCaption(), u"4 2000");
}

TEST_F(ExpirienceGauge, TheHighestLevelShowsOnlyTheTitle) {
  // 50 is the first level without a bar, and levels above it behave the same.
  for (int16_t level : {int16_t{50}, int16_t{51}}) {
    // A fresh gauge for each level keeps hidden parts and the changed title from carrying over.
    // The name needs qlx:: here because the alias above makes the plain one mean the fixture.
    gauge = MakeIntrusive<qlx::ExpirienceGauge>(host->GetRoot());
    gauge->SetExperience(500000 + level, 400000, 600000, level);
    for (const auto& part : {gauge->GetBar(), gauge->GetFill(), gauge->GetLeftLabel(), gauge->GetRightLabel(),
                             gauge->GetCaret()})
      EXPECT_FALSE(part->IsVisible()) << level;
    const IntrusivePtr<GUIComponent>& title = gauge->GetTitle();
    EXPECT_TRUE(title->IsVisible());
    EXPECT_EQ(title->GetPosition(), Vector3f(0.0f, 0.0f, -0.5f));
    EXPECT_EQ(title->GetCaptionStyle().fontSlot, 1);
    EXPECT_EQ(title->GetCaptionStyle().color, 0xFFFFFF22u);
    EXPECT_EQ(title->GetCaption(), u"Highest level reached");
  }
  // 49 is the last level that still shows the bar and the usual title.
  gauge = MakeIntrusive<qlx::ExpirienceGauge>(host->GetRoot());
  gauge->SetExperience(10, 0, 1000, 49);
  EXPECT_TRUE(gauge->GetBar()->IsVisible());
  EXPECT_EQ(gauge->GetTitle()->GetCaption(), u"Experience");
}

TEST_F(ExpirienceGauge, TicksComeAtMostEvery150MsAndNeverForZero) {
  AdvanceTime(1000);
  // This feed plays nothing but still restarts the waiting time, which is why the first step, 150
  // ms later, is too early.
  gauge->SetExperience(0, 0, 1000, 1);  // due, but nothing to count
  EXPECT_EQ(Ticks(), 0);
  // Each step: ms to advance, the experience fed, the ticks so far.
  const struct {
    int64_t advance, experience;
    // A tick needs more than 150 ms since the last one, and feeds that stay silent do not restart
    // the wait. After the tick at 20, the waits are 100, then 150, then 151 ms, so the next tick
    // comes at 50.
    int32_t ticks;
  } steps[] = {
      {150, 10, 0},  // exactly 150 ms after the last: not yet
      {1, 20, 1},   {100, 30, 1}, {50, 40, 1}, {1, 50, 2}, {149, 60, 2}, {2, 70, 3}, {0, 80, 3},
  };
  for (const auto& step : steps) {
    AdvanceTime(step.advance);
    gauge->SetExperience(step.experience, 0, 1000, 1);
    EXPECT_EQ(Ticks(), step.ticks) << step.experience;
    // The caption follows each feed, whether or not it ticks.
    EXPECT_EQ(gauge->GetCaret()->GetCaption(), Utf8ToWide(std::to_string(step.experience)));
  }
  // One copy flies for each of the three ticks.
  EXPECT_EQ(FlyingCopies(), 3);
}

TEST_F(ExpirienceGauge, WithoutTickEffectsTheGaugeStillRedraws) {
  gauge->SetTickEffects(false);
  for (int64_t experience : {250, 500, 750}) {
    // Long enough for a tick to be due each time, so the silence comes from the switch.
    AdvanceTime(1000);
    gauge->SetExperience(experience, 0, 1000, 1);
    EXPECT_FLOAT_EQ(FillScale(), static_cast<float>(experience) / 1000.0f);
    EXPECT_EQ(gauge->GetCaret()->GetCaption(), Utf8ToWide(std::to_string(experience)));
  }
  EXPECT_EQ(Ticks(), 0);
  EXPECT_EQ(FlyingCopies(), 0);
}

TEST_F(ExpirienceGauge, PositionAndVisibilityMoveTheRoot) {
  gauge->SetPosition(-130.0f, 116.0f, -2.0f);
  // The parts hang under the root, so moving or hiding it carries the whole gauge along.
  EXPECT_EQ(gauge->GetRoot()->GetPosition(), Vector3f(-130.0f, 116.0f, -2.0f));
  gauge->SetVisible(false);
  EXPECT_FALSE(gauge->GetRoot()->IsVisible());
  gauge->SetVisible(true);
  EXPECT_TRUE(gauge->GetRoot()->IsVisible());
}

TEST(ExpirienceGaugeRules, FillCaretIgnoreAndThrottle) {
  EXPECT_FLOAT_EQ(ExpirienceGaugeFill(1500, 1000, 2000), 0.5f);
  EXPECT_FLOAT_EQ(ExpirienceGaugeFill(5, 7, 7), 0.0f);
  // A huge experience over a span of 1 must come out as a full bar and not overflow.
  EXPECT_FLOAT_EQ(ExpirienceGaugeFill(INT64_MAX / 2, 0, 1), 1.0f);
  EXPECT_FLOAT_EQ(ExpirienceGaugeCaretX(300.0f, 0.25f), -75.0f);
  // The arguments are the experience shown and the one fed: equal or negative feeds are ignored.
  EXPECT_TRUE(ExpirienceGaugeIgnores(10, 10));
  EXPECT_TRUE(ExpirienceGaugeIgnores(10, -1));
  EXPECT_FALSE(ExpirienceGaugeIgnores(-1, 0));
  // The arguments are the time now and that of the last tick; a difference of exactly 150 is not
  // yet due.
  EXPECT_FALSE(ExpirienceGaugeTickDue(1150, 1000));
  EXPECT_TRUE(ExpirienceGaugeTickDue(1151, 1000));
}

}  // namespace
}  // namespace qlx::test::expirience_gauge_test
