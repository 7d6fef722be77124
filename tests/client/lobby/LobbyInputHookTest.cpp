/*
 * Covers what the lobby's input hook does from frame to frame, from the Return key and the
 * one-time popups to chat tips and visual effects. Each test opens a lobby, runs scripted frames
 * and reads the traces they leave: recorded events, collected hints, chat messages or nodes
 * registered in the scene graph. The hook and the user settings outlive a single lobby, so SetUp
 * resets the first and presets the second, and a test that wants the welcome or a tab's help has
 * to undo the preset before Open.
 */
#include "client/lobby/LobbyInputHook.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/LobbyPopups.h"
#include "client/lobby/LobbyState.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/chat/MSGData.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/settings/UserConfig.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/model/MarketFilter.h"
#include "game/model/MarketItem.h"
#include "game/model/MarketPage.h"
#include "tests/client/lobby/LobbyPageFixture.h"
#include "tests/support/ScriptedRand.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test::lobby_input_hook_test {
namespace {

constexpr float kAppearWidth = 120.0f;  // the sample sheetappears.xml, as drawn

// Writes a tab's help into the fixture's list in place of opening a popup. It holds only a
// reference, so the list has to outlive its use.
class RecordingLobbyPopups : public LobbyPopups {
 public:
  explicit RecordingLobbyPopups(std::vector<std::u16string>& hints) : hints_(hints) {}
  void OpenTabHint(const std::u16string& text) override { hints_.push_back(text); }

 private:
  std::vector<std::u16string>& hints_;
};

class LobbyInputHookTest : public LobbyPageFixture {
 protected:
  void SetUp() override {
    LobbyPageFixture::SetUp();
    LobbyInputHook::ResetForTest();
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"gamehint.welcome", u"welcome"},
        {u"gametip.count", u"3"},
        {u"gametip.rule1", u"tip one"},
        {u"gametip.rule2", u"tip two"},
        {u"gametip.rule3", u"tip three"},
        {u"msg.tradewarn", u"trade warning"},
        {u"hintpopup.tab_gamelist", u"help gamelist"},
        {u"hintpopup.tab_newgame", u"help newgame"},
        {u"hintpopup.tab_units", u"help units"},
        {u"hintpopup.tab_clan", u"help clan"},
        {u"hintpopup.tab_rank", u"help rank"},
        {u"hintpopup.tab_location", u"help location"},
    }));
    graph = std::make_unique<RecordingGraph>(true);
    // 120 played minutes hold back the welcome, and the flags set next hold back the help of every
    // tab, so neither disturbs the other tests.
    player->statistics[kGameMinutes] = 120;
    Descriptions().fill(true);
  }
  // The graph goes last, so it is still in place while the base fixture takes its part down.
  void TearDown() override {
    LobbyPageFixture::TearDown();
    graph.reset();
  }

  static constexpr size_t kGameMinutes = 8;

  void Open() {
    OpenLobby();
    lobby->SetPopups(std::make_unique<RecordingLobbyPopups>(hints));
  }
  // Hands out the live settings by reference: what a test writes is what the hook reads, and flags
  // set by the hook can be checked here.
  static std::array<bool, 10>& Descriptions() {
    return UserConfig::Instance().GetSettings().screenDescriptions;
  }
  // Registered effect nodes by their mesh width.
  // The star effects: the only lobby effects that spawn particles.
  std::vector<const SceneNode*> Stars() const {
    std::vector<const SceneNode*> found;
    for (const HierarchyNode* node : graph->Registered()) {
      const auto* scene = NodeCast<const SceneNode>(node);
      if (scene != nullptr && scene->GetEmitter()) found.push_back(scene);
    }
    return found;
  }
  std::vector<const SceneNode*> Effects(float width) const {
    std::vector<const SceneNode*> found;
    for (const HierarchyNode* node : graph->Registered()) {
      const auto* scene = NodeCast<const SceneNode>(node);
      if (scene != nullptr && scene->GetVisualProperties()->boundwidth == width) found.push_back(scene);
    }
    return found;
  }
  // Runs frames and keeps every chat message seen after any of them, filed or waiting.
  void RunAndCollect(int32_t frames) {
    // A message can be in the waiting queue in one frame and in a channel in the next, so it is
    // recognised by its address and counted once. Keeping the pointer in seen holds the object
    // alive, so no later message can turn up at the same address.
    const auto keep = [this](const IntrusivePtr<MSGData>& message) {
      for (const auto& known : seen) {
        if (known.get() == message.get()) return;
      }
      seen.push_back(message);
    };
    for (int32_t i = 0; i < frames; ++i) {
      script->Idle();
      for (const auto& channel : Chat().GetChannels()) {
        for (const auto& message : channel->messages) keep(message);
      }
      for (const auto& message : Queue().GetMessages()) keep(message);
    }
  }
  int32_t SeenWith(const std::u16string& fragment) const {
    int32_t count = 0;
    for (const auto& message : seen) count += message->text.find(fragment) != std::u16string::npos;
    return count;
  }
  // Taking the events also empties the record, so a call counts only the clicks since the previous
  // one.
  static int32_t SayClicks() {
    int32_t clicks = 0;
    for (const Fired& fired : FrameScript::Take())
      clicks += fired.component == "saybutton" && fired.event == kEventClick;
    return clicks;
  }

  std::unique_ptr<RecordingGraph> graph;
  std::vector<std::u16string> hints;
  std::vector<IntrusivePtr<MSGData>> seen;
};

TEST_F(LobbyInputHookTest, ReturnInConsecutiveFramesOrHeldFiresOneSayClick) {
  Open();
  FrameScript::Watch(*Get("saybutton"), {kEventClick});
  FrameScript::Take();
  const Frame press = Frame(0, 0).Press({kKeyReturn});
  // The second frame has the key down as well and must not add a click, nor must the five held
  // frames after it. Only after a frame without the key, which Idle provides, does a press count
  // again.
  script->Run({press, press});
  EXPECT_EQ(SayClicks(), 1);
  // Key repeat while held.
  script->Run(Frame(press).Times(5));
  EXPECT_EQ(SayClicks(), 0);
  script->Idle();
  script->Run(press);
  EXPECT_EQ(SayClicks(), 1);
}

TEST_F(LobbyInputHookTest, TheWelcomeShowsOnTheRunsFirstInputFrameOnlyWithoutPlayingTime) {
  const struct {
    const char* name;
    int32_t minutes;
    bool reset;
    bool welcome;
  } cases[] = {
      {"new player", 0, true, true}, {"played before", 120, true, false}, {"second lobby", 0, false, false}};
  // The order of the cases matters. The third player has no playing time either, but the hook is
  // not reset after the second case, so its first input frame is already used up and no welcome
  // comes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.reset) LobbyInputHook::ResetForTest();
    player->statistics[kGameMinutes] = c.minutes;
    Open();
    const auto* popup = dynamic_cast<PopupScreen*>(GUIManager::Instance().GetTopScreen().get());
    EXPECT_EQ(popup != nullptr, c.welcome);
    if (popup != nullptr) {
      EXPECT_EQ(popup->GetComponent("messagetext")->GetCaption(), u"welcome");
    }
    if (c.reset) {
      EXPECT_TRUE(Descriptions()[0]);
    }
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    lobby.reset();
  }
}

TEST_F(LobbyInputHookTest, EachTabsHelpShowsOncePerNickAndNotOnTheFirstFrame) {
  Descriptions().fill(false);
  Descriptions()[0] = true;
  Open();
  const struct {
    int32_t tab;
    std::vector<std::u16string> shown;
    size_t flag;
  } cases[] = {{1, {u"help gamelist"}, 4},
               {8, {u"help location"}, 9},
               {1, {}, 4},
               {3, {}, 4},
               {4, {u"help units"}, 6}};
  // The first visit to tab 1 sets flag 4, so coming back to it opens nothing. Hints are cleared
  // for each case, which lets an empty list prove that no help opened this time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    hints.clear();
    LobbyState::Instance().SetCurrentTab(c.tab);
    script->Idle(3);
    EXPECT_EQ(hints, c.shown);
    EXPECT_TRUE(Descriptions()[c.flag]);
  }
  EXPECT_FALSE(Descriptions()[7]) << "the clan tab was never current";
}

TEST_F(LobbyInputHookTest, ANewlyShownTabButtonGetsTheAppearEffect) {
  Open();
  const IntrusivePtr<GUIComponent> button = lobby->GetTabButton(1);
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->IsVisible());
  script->Idle();
  EXPECT_TRUE(Effects(kAppearWidth).empty()) << "visible since the first frame";
  // The effect depends on a button going from hidden to visible between frames, so a frame has to
  // run while it is hidden; without it the hook would have no change to notice.
  button->SetVisible(false);
  script->Idle();
  EXPECT_TRUE(Effects(kAppearWidth).empty());
  button->SetVisible(true);
  script->Idle();
  const std::vector<const SceneNode*> effects = Effects(kAppearWidth);
  ASSERT_EQ(effects.size(), 1u);
  const Vector3f at = button->GetWorldPosition();
  EXPECT_EQ(*effects[0]->GetPosition(), Vector3f(at.x, at.y, at.z - 10.0f));
  EXPECT_EQ(effects[0]->GetLayer(), 50);
}

TEST_F(LobbyInputHookTest, TheStarComesEveryHalfSecondAtARandomPointOfTheMarker) {
  Open();
  LobbyAttentionMarker& marker = lobby->GetAttentionMarker();
  marker.tab = 9;
  marker.position = Vector3f(100.0f, 50.0f, 0.0f);
  marker.size = Vector2i(40, 20);
  marker.time = 0;
  // x draws first: 0 gives the right and bottom edge, size - 1 the left and top.
  const ScriptedRand draws({0, 0, 39, 19});
  script->Idle();
  ASSERT_EQ(Stars().size(), 1u);
  // The marker is 40 by 20 around (100, 50), so its right bottom corner is (120, 60). The draws
  // are subtracted from that corner: 0 and 0 leave it as it is, while 39 and 19 give (81, 41) for
  // the second star.
  EXPECT_EQ(*Stars()[0]->GetPosition(), Vector3f(120.0f, 60.0f, -100.0f));
  // One frame less than the whole frames in half a second stays below the limit, and the two after
  // it pass it even when the division leaves a remainder.
  script->Idle(500 / FrameScript::kFrameMs - 1);
  EXPECT_EQ(Stars().size(), 1u) << "not before half a second";
  script->Idle(2);
  ASSERT_EQ(Stars().size(), 2u);
  EXPECT_EQ(*Stars()[1]->GetPosition(), Vector3f(81.0f, 41.0f, -100.0f));

  marker.tab = 5;  // another tab than the current one
  script->Idle(40);
  EXPECT_EQ(Stars().size(), 2u);
}

TEST_F(LobbyInputHookTest, ATipOnTheFirstFrameAndAfterHalfAnHourWithTheTradeWarningInATradeChannel) {
  Chat().CreateChannel("$t", false, false);
  Open();
  RunAndCollect(3);
  EXPECT_EQ(SeenWith(u"tip "), 1);
  EXPECT_EQ(SeenWith(u"trade warning"), 1);
  // The jump ends four frames short of thirty minutes, so the next frame brings no tip yet and the
  // five after it do. Searching for the word with its blank matches all three tip texts, whichever
  // one was picked.
  AdvanceTime(1800000 - 4 * FrameScript::kFrameMs);
  RunAndCollect(1);
  EXPECT_EQ(SeenWith(u"tip"), 1) << "not yet thirty minutes";
  RunAndCollect(5);
  EXPECT_EQ(SeenWith(u"tip "), 2);
  EXPECT_EQ(SeenWith(u"trade warning"), 2);
}

TEST_F(LobbyInputHookTest, ACountThatIsNotAPositiveNumberGivesNoTip) {
  for (const char16_t* count : {u"0", u"abc", u"-3"}) {
    SCOPED_TRACE(WideToUtf8(count));
    // The time of the last tip stays in the hook, so without a reset the previous count's time
    // could be what keeps this round silent.
    LobbyInputHook::ResetForTest();
    TextLocalizerRegistry::Set(std::make_shared<TokenLocalizer>(
        std::map<std::u16string, std::u16string>{{u"gametip.count", count}, {u"gametip.rule1", u"tip one"}}));
    Open();
    RunAndCollect(3);
    EXPECT_EQ(SeenWith(u"tip"), 0);
    EXPECT_NE(LobbyInputHook::Instance().lastGameTip, 0) << "the time is recorded";
    GUIManager::Instance().PopAllScreens();
    script->Idle();
    lobby.reset();
  }
}

TEST_F(LobbyInputHookTest, TheMarketButtonFlashesOnOddSecondsWhileALotIsWon) {
  Open();
  const IntrusivePtr<GUIComponent> button = Get("marketbutton");
  ASSERT_TRUE(button && button->GetNode());
  button->SetVisible(true);
  // A flash is a child node of the button, recognised by its colour, so the number of such
  // children is the number of flashes present.
  const auto flashes = [&] {
    int32_t count = 0;
    for (const auto& child : button->GetNode()->ChildSnapshot()) {
      const auto* scene = NodeCast<const SceneNode>(child.get());
      count += scene != nullptr && scene->GetVisualProperties()->color[0] == 0xAA00FF00u;
    }
    return count;
  };
  script->Idle(130);
  EXPECT_EQ(flashes(), 0) << "no won lot";
  auto page = MakeIntrusive<MarketPage>(MakeIntrusive<MarketFilter>());
  auto lot = MakeIntrusive<MarketItem>();
  lot->wonTime = 1;
  page->listings.push_back(lot);
  Client().SetMarketPage(page);
  // Into the next even second: nothing; then one flash in the odd second after it.
  while ((Now() / 1000) % 2 == 1) script->Idle();
  script->Idle();
  EXPECT_EQ(flashes(), 0);
  while ((Now() / 1000) % 2 == 0) script->Idle();
  // The flash belongs to the start of the odd second; the further frames must not add a second
  // one.
  script->Idle(30);
  EXPECT_EQ(flashes(), 1);
  const int64_t flashed = LobbyInputHook::Instance().lastMarketFlash;
  EXPECT_EQ(flashed / 1000 % 2, 1);
  // The lot is still won, so hiding the button is the only thing that can stop the flashing now.
  button->SetVisible(false);
  script->Idle(130);
  EXPECT_EQ(LobbyInputHook::Instance().lastMarketFlash, flashed) << "a hidden button does not flash";
}

}  // namespace
}  // namespace qlx::test::lobby_input_hook_test
