/*
 * Pushes real reward popups onto the screen stack and checks their layout, texts, icon nodes,
 * layers and closing. A prize goes through the screen's constructor and PushScreen, after which
 * the helpers look components up by name and walk the scene nodes below them. The stack, the
 * storage and the scene graph are shared singletons, so looping tests pop the screens between
 * cases, and nodes registered by hand are unregistered again.
 */
#include "client/social/rewards/RewardScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/net/GameClient.h"
#include "engine/core/base/Vector3f.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/SceneNode.h"
#include "game/model/ArmorProto.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"
#include "tests/client/social/rewards/RewardFixture.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/ScopedWorkingFolder.h"

namespace qlx::test::reward_screen_test {
namespace {

using RewardScreen = RewardFixture;

// The alias above turns RewardScreen into the fixture, so the class under test has to be written
// qlx::RewardScreen from here on.
IntrusivePtr<qlx::RewardScreen> PushReward(const IntrusivePtr<PrizeNotify>& prize) {
  auto reward = MakeIntrusive<qlx::RewardScreen>(prize);
  GUIManager::Instance().PushScreen(reward, 0, true);
  return reward;
}

struct Point {
  float x;
  float y;
  bool operator==(const Point&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << "(" << p.x << ", " << p.y << ")";
}

// Drops z. The component is dereferenced unchecked, so the name must exist in a loaded layout.
Point PositionOf(const IntrusivePtr<GUIScreen>& screen, const std::string& name) {
  const Vector3f at = screen->GetComponent(name)->GetPosition();
  return {at.x, at.y};
}

// The nodes under "prizeicon" other than its caption.
std::vector<IntrusivePtr<HierarchyNode>> IconNodesOf(const IntrusivePtr<GUIScreen>& screen) {
  const IntrusivePtr<GUIComponent> icon = screen->GetComponent("prizeicon");
  std::vector<IntrusivePtr<HierarchyNode>> nodes;
  for (const auto& child : icon->GetNode()->ChildSnapshot()) {
    // The caption is a child node of the same component, so a prize shown as text alone leaves the
    // list empty.
    if (child.get() != icon->GetCaptionNode().get()) nodes.push_back(child);
  }
  return nodes;
}

// Every layer down the node's tree, the node's own first.
void CollectLayers(HierarchyNode* node, std::vector<int32_t>& layers) {
  // A node that is no VisualNode adds no layer, but its children are still visited.
  if (auto* visual = dynamic_cast<VisualNode*>(node)) layers.push_back(visual->GetLayer());
  for (const auto& child : node->ChildSnapshot()) CollectLayers(child.get(), layers);
}

// A prize shifts the message by -140, the name by -40 and the icon by -30: 100 to -40, 120 to 80,
// 150 to 120. Source 9 has no message text and moves them as well; source 0 keeps the layout's
// positions.
TEST_F(RewardScreen, APrizeMovesTheMessageNameAndIconAnAwardKeepsThem) {
  // The layout holds prizemsg at (0, 100), prizename at (0, 120), prizeicon at (0, 150).
  const struct {
    const char* what;
    IntrusivePtr<PrizeNotify> prize;
    Point message;
    Point name;
    Point icon;
    bool awardShown;
  } cases[] = {
      {"tournament prize", Money(2, 5000), {0, -40}, {0, 80}, {0, 120}, false},
      {"source 9", Money(9, 5000), {0, -40}, {0, 80}, {0, 120}, false},
      {"award", Prize(0, 3, 2), {0, 100}, {0, 120}, {0, 150}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IntrusivePtr<qlx::RewardScreen> reward = PushReward(c.prize);
    ASSERT_TRUE(reward->IsLoaded());
    EXPECT_EQ(PositionOf(reward, "prizemsg"), c.message);
    EXPECT_EQ(PositionOf(reward, "prizename"), c.name);
    EXPECT_EQ(PositionOf(reward, "prizeicon"), c.icon);
    EXPECT_EQ(Shown(reward, "award"), c.awardShown);
    EXPECT_EQ(Shown(reward, "awardedmsg"), c.awardShown);
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

// The storage has to be set before the first push: the screen looks stuffId up there and puts the
// item it finds into the prize's stuff field. Id 4401 is found and gives a name and one icon node;
// 99 is not.
TEST_F(RewardScreen, MessageAndPrizeTexts) {
  auto storage = MakeIntrusive<GameContainer>();
  auto item = MakeIntrusive<Stuff>();
  item->prototype = MakeIntrusive<ArmorProto>(*ParseElement(
      "<stuff><id>900</id><visual><texture>/texture/sample/white.png</texture><mesh width=\"64\" "
      "height=\"32\"/></visual></stuff>"));
  item->prototypeId = 900;
  item->id = 4401;
  storage->Add(item);
  GameClient::Instance().SetStorage(storage);
  const auto with = [](IntrusivePtr<PrizeNotify> prize, std::function<void(PrizeNotify&)> set) {
    set(*prize);
    return prize;
  };
  const struct {
    const char* what;
    IntrusivePtr<PrizeNotify> prize;
    std::string message;
    // Kept apart from the text because the two vary independently: source 9 shows an empty
    // message, the unknown item hides a filled one.
    bool messageShown;
    std::string icon;
  } cases[] = {
      {"first place, money", Money(2, 5000), "Tournament: first place", true, "5000#{ec}"},
      {"online, experience over money", with(Money(4, 100), [](PrizeNotify& p) { p.experience = 40; }),
       "Online activity", true, "40#{extra_exp}"},
      {"source 9 shows an empty message", Money(9, 7), "", true, "7#{ec}"},
      {"an item not in the storage shows nothing", with(Prize(1), [](PrizeNotify& p) { p.stuffId = 99; }),
       "Purchase bonus", false, ""},
      {"ability kind 40 shows no ability", with(Prize(1), [](PrizeNotify& p) { p.abilityKind = 40; }),
       "Purchase bonus", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const IntrusivePtr<qlx::RewardScreen> reward = PushReward(c.prize);
    EXPECT_EQ(CaptionOf(reward, "prizemsg"), c.message);
    EXPECT_EQ(Shown(reward, "prizemsg"), c.messageShown);
    EXPECT_EQ(CaptionOf(reward, "prizeicon"), c.icon);
    EXPECT_TRUE(IconNodesOf(reward).empty());
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
  // An item of the storage: its name and icon.
  const IntrusivePtr<PrizeNotify> found = with(Prize(1), [](PrizeNotify& p) { p.stuffId = 4401; });
  const IntrusivePtr<qlx::RewardScreen> reward = PushReward(found);
  EXPECT_EQ(found->stuff.get(), item.get());
  EXPECT_EQ(CaptionOf(reward, "prizename"), WideToUtf8(item->GetDisplayName(true)));
  EXPECT_EQ(IconNodesOf(reward).size(), 1u);
}

TEST_F(RewardScreen, TheIconLiesOneLayerAboveThePopupDownItsTree) {
  for (const int32_t kind : {1, 2, 5, 6, 13, 7}) {
    SCOPED_TRACE(kind);
    const IntrusivePtr<PrizeNotify> prize = Prize(3);
    prize->abilityKind = kind;
    prize->abilityCount = 2;
    const IntrusivePtr<qlx::RewardScreen> reward = PushReward(prize);
    const auto children = IconNodesOf(reward);
    ASSERT_EQ(children.size(), 1u);
    std::vector<int32_t> layers;
    CollectLayers(children.front().get(), layers);
    ASSERT_FALSE(layers.empty());
    // The expected vector is filled to the length of the collected one, which is why an empty list
    // is ruled out first. With the popup on 50, each collected layer must be 51.
    EXPECT_EQ(layers, std::vector<int32_t>(layers.size(), reward->GetLayer() + 1));
    EXPECT_EQ(reward->GetLayer(), 50);
    EXPECT_NE(CaptionOf(reward, "prizename"), "");
    GUIManager::Instance().PopAllScreens();
    script->Idle();
  }
}

TEST_F(RewardScreen, OkCloses) {
  const IntrusivePtr<qlx::RewardScreen> reward = PushReward(Money(2, 5000));
  script->Idle();
  reward->GetComponent("okbutton")->FireClick(true);
  // Closing may take several idle steps. The bound of 100 makes a popup that stays open fail the
  // test rather than hang it.
  for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(qlx::RewardScreen::kName); ++i)
    script->Idle();
  EXPECT_FALSE(GUIManager::Instance().FindScreen(qlx::RewardScreen::kName));
}

TEST_F(RewardScreen, OkClearsThePopupLayersUpTo90) {
  // The graph the popup's effects were drawn in; built before the popup, as at start-up.
  SceneGraph& graph = SceneGraph::Instance();
  const IntrusivePtr<qlx::RewardScreen> reward = PushReward(Money(2, 5000));
  script->Idle();
  std::vector<IntrusivePtr<SceneNode>> effects;
  for (const int32_t layer : {10, 49, 50, 70, 90, 91}) {
    effects.push_back(MakeIntrusive<SceneNode>());
    effects.back()->SetLayer(layer, false);
    graph.Register(effects.back().get(), false, true);
  }
  reward->GetComponent("okbutton")->FireClick(true);
  // One entry per layer above: 10 and 49 lie below the popup's layer 50, 91 lies above the range,
  // and both ends, 50 and 90, are cleared. No idle step runs after the click, so the clearing has
  // to happen within it.
  const std::vector<bool> alive = {true, true, false, false, false, true};
  for (size_t i = 0; i < effects.size(); ++i)
    EXPECT_EQ(effects[i]->IsAlive(), alive[i]) << effects[i]->GetLayer();
  // The vector holds the references and the graph was given raw pointers, so the nodes leave the
  // graph before the vector releases them.
  for (const auto& effect : effects) graph.Unregister(effect.get(), true, true, false);
}

TEST_F(RewardScreen, AMissingLayoutLeavesAtTheFirstUpdateAndTheNextOneComes) {
  IntrusivePtr<qlx::RewardScreen> reward;
  {
    // The layout is not found while this scope lasts; it ends before the second push, so the
    // sample layout loads again.
    const ScopedWorkingFolder work;
    reward = PushReward(Money(2, 5000));
  }
  EXPECT_FALSE(reward->IsLoaded());
  EXPECT_TRUE(log->HasLineWith("RewardScreen::RewardScreen: cannot load /-gui/rewardscreen.xml"));
  // The failed screen leaves during this idle step without a click, so it does not stand in the
  // way of the next reward.
  script->Idle();
  EXPECT_TRUE(GUIManager::Instance().GetScreenList().empty());
  const IntrusivePtr<qlx::RewardScreen> next = PushReward(Prize(0, 3, 2));
  EXPECT_TRUE(next->IsLoaded());
  EXPECT_EQ(GUIManager::Instance().GetTopScreen().get(), next.get());
}

}  // namespace
}  // namespace qlx::test::reward_screen_test
