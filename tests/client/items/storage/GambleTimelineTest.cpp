/*
 * Checks the timing of a gamble's reels, first on a bare GambleTimeline with fixed times and
 * scripted draws, then through the storage screen. A run starts with a two-minute deadline; an
 * answer fixes outcome and stops and moves the deadline to four seconds after the start; finishing
 * settles the reels. In the screen tests ShowGambleResult(false) delivers the answer and
 * ShowGambleResult(true) ends the run. Outcomes are 2 for a higher rank, 1 for the same, 0 for a
 * lower one and -1 while unanswered.
 */
#include "client/items/storage/GambleTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/items/storage/UnitStorageFileState.h"
#include "client/items/storage/UnitStorageScreen.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/handlers/LobbyCommands.h"
#include "engine/core/base/Random.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/ClanData.h"
#include "game/model/GameContainer.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/Stuff.h"
#include "tests/client/items/storage/StorageRequestFixture.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::test::gamble_timeline_test {
namespace {

// Draws the values in order, then the last one again.
std::function<uint32_t()> Draws(std::vector<uint32_t> values) {
  // The position sits behind a shared_ptr because copying a std::function copies its callable:
  // copies then go on in the same sequence instead of each starting over.
  auto next = std::make_shared<size_t>(0);
  return [values = std::move(values), next]() {
    // Clamping to size() - 1 repeats the last value, so values must hold at least one. With {0, 1,
    // 3} the fourth and later calls give 3.
    const uint32_t value = values[std::min(*next, values.size() - 1)];
    ++*next;
    return value;
  };
}

// The deadline itself still belongs to the run: 1000 + 120000 = 121000 is not yet due, one
// millisecond later is. Until an answer comes, -1 stands for an unset stop or outcome.
TEST(GambleTimeline, StartRunsTwoMinutesWithoutStops) {
  GambleTimeline timeline;
  EXPECT_FALSE(timeline.IsRunning());
  timeline.Start(1000);
  EXPECT_TRUE(timeline.IsRunning());
  EXPECT_EQ(121000, timeline.GetDeadline());
  EXPECT_EQ((std::array<int32_t, 3>{-1, -1, -1}), timeline.GetReels().stops);
  EXPECT_EQ(-1, timeline.GetOutcome());
  EXPECT_FALSE(timeline.IsDue(121000));
  EXPECT_TRUE(timeline.IsDue(121001));
}

// The stops used are 4, 55, 106 and 157. A win shows one symbol on all reels: draw 3 gives 157,
// but draw 2 gives 4 and not 106, the stop a lower rank gets. For equal ranks the first draw, 9,
// leaves no trace in the stops; of the next ones, 0, 1, 1, 3, the repeated 1 is passed over, which
// leaves 4, 55 and 157.
TEST(GambleTimeline, TheAnswerEndsTheRunFourSecondsAfterItsStart) {
  const struct {
    int32_t newRank;
    int32_t oldRank;
    std::vector<uint32_t> draws;
    int32_t outcome;
    std::array<int32_t, 3> stops;
  } rows[] = {
      {6, 5, {3}, 2, {157, 157, 157}},
      {6, 5, {2}, 2, {4, 4, 4}},
      {0, 5, {4}, 0, {106, 106, 106}},
      {5, 5, {9, 0, 1, 1, 3}, 1, {4, 55, 157}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.outcome);
    GambleTimeline timeline;
    EXPECT_FALSE(timeline.Answer(row.newRank, row.oldRank, Draws(row.draws)));
    timeline.Start(500);
    ASSERT_TRUE(timeline.Answer(row.newRank, row.oldRank, Draws(row.draws)));
    EXPECT_EQ(4500, timeline.GetDeadline());
    EXPECT_EQ(row.outcome, timeline.GetOutcome());
    EXPECT_EQ(row.stops, timeline.GetReels().stops);
    // A second answer (a 108 or a 212 for a coin) changes nothing.
    EXPECT_FALSE(timeline.Answer(0, 15, Draws({1})));
    EXPECT_EQ(4500, timeline.GetDeadline());
    EXPECT_EQ(row.outcome, timeline.GetOutcome());
  }
}

// With the end at 4000 the reels may stop from 2500 on. At 2400 the offsets just grow by 10,
// although 0 to 10 crosses the stop at 4. At 3000 the same step is cut short at 4, 55 and 106, and
// as all three now rest, the end moves from 4000 to 3000 + 200.
TEST(GambleTimeline, AllReelsStoppedEndTheRunTwoHundredMsLater) {
  GambleTimeline timeline;
  timeline.Start(0);
  ASSERT_TRUE(timeline.Answer(5, 5, Draws({0, 0, 1, 2})));  // stops 4, 55, 106
  // Outside the last 1500 ms nothing stops.
  ReelStep step = timeline.Step({0, 50, 100}, 10, 2400);
  EXPECT_EQ((std::array<int32_t, 3>{10, 60, 110}), step.reels.offsets);
  EXPECT_EQ(4000, timeline.GetDeadline());
  step = timeline.Step({0, 50, 100}, 10, 3000);
  EXPECT_EQ((std::array<int32_t, 3>{4, 55, 106}), step.reels.offsets);
  EXPECT_TRUE(step.allStopped);
  EXPECT_EQ(3200, timeline.GetDeadline());
}

// With no stored answer Finish compares the ranks it is given. Unlike Answer for equal ranks it
// spends no leading draw: 0, 1, 3 become 4, 55, 157 directly. The offsets jump onto the stops, so
// the reels rest on the final symbols.
TEST(GambleTimeline, WithoutAnAnswerTheEndIsADrawOnDifferentSymbols) {
  GambleTimeline timeline;
  timeline.Start(0);
  EXPECT_EQ(1, timeline.Finish(5, 5, Draws({0, 1, 3})));
  EXPECT_EQ((std::array<int32_t, 3>{4, 55, 157}), timeline.GetReels().stops);
  EXPECT_EQ((std::array<int32_t, 3>{4, 55, 157}), timeline.GetReels().offsets);
  EXPECT_FALSE(timeline.IsRunning());
}

// Comparing 6 with 6 would give 1. Finish returns the 2 that Answer stored and keeps the stops
// drawn then, but resets the outcome to -1, so callers must take the result from the return value.
TEST(GambleTimeline, TheAnswersOutcomeOutlivesARebuild) {
  GambleTimeline timeline;
  timeline.Start(0);
  ASSERT_TRUE(timeline.Answer(6, 5, Draws({1})));
  // A rebuild took the new rank as the art rank: the ranks now look the same.
  EXPECT_EQ(2, timeline.Finish(6, 6, Draws({0})));
  EXPECT_EQ((std::array<int32_t, 3>{55, 55, 55}), timeline.GetReels().stops);
  EXPECT_EQ(-1, timeline.GetOutcome());
}

// Stands in for the live graph and records the delays of deferred starts.
class DelayRecordingGraph : public NodeGraph {
 public:
  DelayRecordingGraph() { NodeGraphRegistry::Set(this); }
  // Hands the registry back to the live graph when the scope ends. Tests copy delays out before
  // that closing brace.
  ~DelayRecordingGraph() override { NodeGraphRegistry::Set(SceneGraph::Peek()); }
  DelayRecordingGraph(const DelayRecordingGraph&) = delete;
  DelayRecordingGraph& operator=(const DelayRecordingGraph&) = delete;
  bool Register(HierarchyNode* node, bool, bool) override {
    registered.emplace_back(node);
    return true;
  }
  bool Unregister(HierarchyNode*, bool, bool, bool) override { return true; }
  // The time passed in is absolute; subtracting the node's own Now() leaves the delay. Nodes
  // started at once do not come through here and leave no entry.
  void AddDelayedNode(SceneNode* node, int64_t time, bool) override { delays.push_back(time - node->Now()); }
  std::vector<IntrusivePtr<HierarchyNode>> registered;
  std::vector<int64_t> delays;
};

constexpr int64_t kTimelineRifleId = 8;

// The storage screen on its second page with a rank-5 rifle in the art slot, money for a gamble and a
// chat line allowed.
class GambleTimelineScreenTest : public StorageRequestFixture {
 protected:
  void SetUp() override {
    StorageRequestFixture::SetUp();
    GameClient& client = GameClient::Instance();
    client.GetAccount().flags = 0x02;
    GameSettings::Instance().gambleenabled = true;
    client.GetPlayer()->statistics[9] = 20000;
    auto art = WholeItem(kTimelineRifleId, 50001);
    // A 4 in slot 0 makes the rifle rank 5. Tests later write 1 to slot 1 for rank 6, or -1 to
    // slot 0 for rank 0.
    art->modifications.SetSlot(0, 4);
    client.GetStorage()->Add(art);
    auto lobby = Push(kStack);
    lobby->SetName("LocationScreen");
    UnitStorageState().artItemId = kTimelineRifleId;
    screen = MakeIntrusive<UnitStorageScreen>(0);
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    screen->ShowPage(1);
    client.SetLastChatTime(static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()) - 1000);
  }
  void TearDown() override {
    // The screen is released before the base class tears down its surroundings, and clearing the
    // random override keeps a scripted source from leaking into the next test.
    screen = nullptr;
    SetRandForTest(nullptr);
    StorageRequestFixture::TearDown();
  }
  static int64_t GameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }
  IntrusivePtr<Stuff> Art() const { return GameClient::Instance().GetStorage()->FindById(kTimelineRifleId); }
  size_t ChildrenOf(const std::string& name) const {
    const auto& children = screen->GetComponent(name)->GetNode()->GetChildren();
    return children ? children->nodes.size() : 0;
  }
  int32_t Played(const std::string& sound) const {
    return static_cast<int32_t>(std::count(sounds.played.begin(), sounds.played.end(), sound));
  }
  // A false result only shows that at least one light is missing or at rest. An empty list would
  // count as playing; the start test's check for 25 lights rules that out.
  bool LightsPlaying() const {
    const auto& lights = screen->GetLights();
    return std::all_of(lights.begin(), lights.end(), [](const IntrusivePtr<SceneNode>& light) {
      return light && light->GetAnimation()->isplaying;
    });
  }

  IntrusivePtr<UnitStorageScreen> screen;
};

using GambleTimelineScreen = GambleTimelineScreenTest;

TEST_F(GambleTimelineScreen, StartLocksTheScreenChasesTheLightsAndSendsSixStars) {
  ASSERT_EQ(25u, screen->GetLights().size());
  EXPECT_FALSE(LightsPlaying());
  EXPECT_EQ(7, screen->GetLights()[7]->GetAnimation()->currentframe);
  EXPECT_EQ(1, screen->GetLights()[9]->GetAnimation()->currentframe);
  const int64_t start = GameNow();
  std::vector<int64_t> delays;
  {
    DelayRecordingGraph graph;
    ASSERT_TRUE(screen->StartGamble());
    delays = graph.delays;
  }
  EXPECT_EQ(start + 120000, screen->GetSpinDeadline());
  EXPECT_EQ((std::array<int32_t, 3>{-1, -1, -1}), screen->GetReels().stops);
  EXPECT_TRUE(LightsPlaying());
  EXPECT_TRUE(screen->IsInputSuspended());
  EXPECT_FALSE(screen->GetComponent("page2")->IsEnabled());
  EXPECT_EQ(u"", screen->GetComponent("trycost")->GetCaption());
  // The first star starts at once, five follow 100 ms apart.
  EXPECT_EQ((std::vector<int64_t>{100, 200, 300, 400, 500}), delays);
  EXPECT_EQ(1, Played("/sound/sm/slotmachine-start.ogg"));
  // A rebuild while the reels turn keeps the lights chasing.
  screen->Rebuild();
  EXPECT_TRUE(LightsPlaying());
}

// The order matters. The item's rank is raised first, the answer is compared with the 5 the screen
// still holds, and the rebuild then makes the screen read 6. From there a fresh comparison would
// see 6 against 6 and call it a draw, so the win must come from the stored outcome.
TEST_F(GambleTimelineScreen, AWinShowsTheSheetSparksAuraAndTenStarsEvenAfterARebuild) {
  const int64_t start = GameNow();
  ASSERT_TRUE(screen->StartGamble());
  clock->Advance(1000);
  Art()->modifications.SetSlot(1, 1);
  screen->ShowGambleResult(false);
  EXPECT_EQ(start + 4000, screen->GetSpinDeadline());
  // A later record (a 126 or a 105) rebuilds the screen with the new rank.
  screen->Rebuild();
  EXPECT_EQ(6, screen->GetArtRank());
  const size_t sparksBefore = ChildrenOf("artnamelabel");
  const size_t auraBefore = ChildrenOf("artranklabel");
  std::vector<int64_t> delays;
  {
    DelayRecordingGraph graph;
    screen->ShowGambleResult(true);
    delays = graph.delays;
  }
  EXPECT_EQ(1, Played("/sound/sm/slotmachine-win.ogg"));
  EXPECT_EQ(0, Played("/sound/sm/slotmachine-draw.ogg"));
  EXPECT_EQ(sparksBefore + 2, ChildrenOf("artnamelabel"));
  EXPECT_EQ(auraBefore + 1, ChildrenOf("artranklabel"));
  // Nine delays in steps of 150 ms, up to 9 × 150 = 1350; the tenth star starts at once and is not
  // recorded.
  EXPECT_EQ((std::vector<int64_t>{150, 300, 450, 600, 750, 900, 1050, 1200, 1350}), delays);
  EXPECT_FALSE(screen->IsGambleRunning());
  EXPECT_FALSE(screen->IsInputSuspended());
  EXPECT_FALSE(LightsPlaying());
}

// Here frames drive the run. Reels can stop from 4000 - 1500 = 2500 ms after the start, so the end
// lies later than that; the upper bound leaves 100 ms for the frame that notices the deadline.
TEST_F(GambleTimelineScreen, TheAnsweredRunEndsAfterTheLastStopOrAtFourSeconds) {
  const int64_t start = GameNow();
  ASSERT_TRUE(screen->StartGamble());
  clock->Advance(1000);
  Art()->modifications.SetSlot(1, 1);
  screen->ShowGambleResult(false);
  // The cap of 2000 frames turns a run that does not end into a failed assertion instead of a
  // hang.
  for (int32_t i = 0; i < 2000 && screen->IsGambleRunning(); ++i) script->Idle();
  ASSERT_FALSE(screen->IsGambleRunning());
  EXPECT_EQ(3, Played("/sound/sm/slotmachine-stop.ogg"));
  EXPECT_LE(GameNow(), start + 4000 + 100);
  EXPECT_GT(GameNow(), start + 2500);
}

TEST_F(GambleTimelineScreen, WithoutAnAnswerTheRunEndsAtTwoMinutesOnADraw) {
  const int64_t start = GameNow();
  ASSERT_TRUE(screen->StartGamble());
  for (int32_t i = 0; i < 20; ++i) script->Idle();
  EXPECT_TRUE(screen->IsGambleRunning());
  EXPECT_EQ(start + 120000, screen->GetSpinDeadline());
  EXPECT_EQ(0, Played("/sound/sm/slotmachine-stop.ogg"));
  // Two minutes of frames would also end the session; the final step runs as at the deadline.
  SetRandForTest([n = uint32_t{0}]() mutable { return n++; });  // consecutive draws never give three equal
  // No answer was stored, so this final step compares the unchanged rank with itself, gets a draw
  // and picks the stops now.
  screen->ShowGambleResult(true);
  EXPECT_FALSE(screen->IsGambleRunning());
  EXPECT_EQ(1, Played("/sound/sm/slotmachine-draw.ogg"));
  const std::array<int32_t, 3> stops = screen->GetReels().stops;
  EXPECT_FALSE(stops[0] == stops[1] && stops[1] == stops[2]);
  EXPECT_FALSE(screen->IsInputSuspended());
  EXPECT_TRUE(screen->GetComponent("page2")->IsEnabled());
}

// Both halves share one run: the refused record must leave the timeline unanswered, or the rank
// drop that follows would count as a second answer and change nothing.
TEST_F(GambleTimelineScreen, AnAnswerForAnUnknownItemOrAFiveRankDropIsSafe) {
  ASSERT_TRUE(screen->StartGamble());
  // A 212 for an item no container holds (id 999, operation 0) is refused and answers nothing.
  auto unknown = MakeIntrusive<DataGram>(static_cast<int16_t>(212));
  unknown->Body() << int64_t{999} << int8_t{0};
  EXPECT_FALSE(HandleStuffUpdate(unknown));
  EXPECT_EQ(-1, screen->GetTimeline().GetOutcome());
  EXPECT_EQ(screen->GetTimeline().GetStart() + 120000, screen->GetSpinDeadline());
  Art()->modifications.SetSlot(0, -1);  // rank 5 to 0
  ScreenPortRegistry::Get().ShowGambleResult();
  EXPECT_EQ(0, screen->GetTimeline().GetOutcome());
  EXPECT_EQ((std::array<int32_t, 3>{106, 106, 106}), screen->GetReels().stops);
}

TEST_F(GambleTimelineScreen, AFreeGambleLeavesTheLightsOffAndTheButtonDisabled) {
  GameSettings& settings = GameSettings::Instance();
  // The settings are shared, so a copy is put back at the end. The checks in between are EXPECT,
  // which carry on after a failure; an ASSERT would return before the restore.
  const GameSettings saved = settings;
  settings.gamblecostbase = 0;
  settings.gamblecostlevelfactor = 0.0f;
  screen->Rebuild();
  EXPECT_EQ(0, screen->GetGambleCost());
  EXPECT_FALSE(screen->GetComponent("startgamblebutton")->IsEnabled());
  EXPECT_FALSE(screen->GetComponent("paypanel")->IsVisible());
  for (const IntrusivePtr<SceneNode>& light : screen->GetLights()) {
    EXPECT_EQ(2, light->GetAnimation()->currentframe);
    EXPECT_FALSE(light->GetAnimation()->isplaying);
  }
  settings = saved;
}

// The price is read without a clan and again after a rebuild with one. Requiring plain to be above
// 0 keeps the comparison from passing on a free gamble.
TEST_F(GambleTimelineScreen, AClanFeatureRecordOfFFBytesKeepsThePrice) {
  const int32_t plain = screen->GetGambleCost();
  ASSERT_GT(plain, 0);
  const IntrusivePtr<MemoryFile> record = FileOf(std::vector<uint8_t>(40, 0xFF));
  auto clan = MakeIntrusive<ClanData>();
  ASSERT_TRUE(clan->features.Read(*record));
  GameClient& client = GameClient::Instance();
  client.GetPlayer()->clanId = 5;
  client.SetClanData(clan);
  screen->Rebuild();
  EXPECT_EQ(plain, screen->GetGambleCost());
}

}  // namespace
}  // namespace qlx::test::gamble_timeline_test
