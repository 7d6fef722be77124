/*
 * Plays the results screen through on the real GUI stack, with time driven frame by frame. SetUp
 * fills the player, the last game's record and the player rows; Open builds the screen from them;
 * RunUntil then runs frames until a row, the gauge or the OK button appears. A click on the panel
 * shortens the sequence, and many tests use it to reach the end sooner. The pause state of
 * GameClient is shared with the screen: it is paused while the results show, and must be resumed
 * once when they close.
 */
#include "client/social/GameFinishScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/gui/ExpirienceGauge.h"
#include "client/net/GameClient.h"
#include "client/net/LastGameRecord.h"
#include "client/social/SwitchToGameFinishScreen.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/scene/node/HierarchyNode.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/IconManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"
#include "tests/client/gui/ResultsLocalizer.h"
#include "tests/client/net/FakeBattle.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/RecordingSoundPlayer.h"
#include "tests/support/ScopedWorkingFolder.h"
#include "tests/support/scene/RecordingGraph.h"

namespace qlx::test::game_finish_screen_test {
namespace {

// The name under which the GUI manager finds the screen; OnStack and the switching tests look it
// up.
constexpr const char* kName = "GameFinishScreen";

// The results screen on the real stack, the system timer driven by the frame script; a player at 1000
// experience (level 1) in area 1 and the battle of the test peer's run: won, 2 killed, 1 lost, 120 and
// 340 damage, 1500 experience, 125 s, 40 money, bits 3 and 13, two player rows.
class GameFinishScreenTest : public PopupFixture {
 protected:
  // The base fixture comes first, since the frame script, clock and log used here are its own. The
  // screen's timings are static and outlive a screen, so they are reset before each test and again
  // in TearDown.
  void SetUp() override {
    PopupFixture::SetUp();
    TextLocalizerRegistry::Set(std::make_shared<ResultsLocalizer>());
    graph = std::make_unique<RecordingGraph>(true);
    sound = std::make_unique<RecordingSoundPlayer>();
    mixer = InstallFakeMixer();
    battle = FakeBattle::Install();
    screens = FakeScreens::Install();
    GameFinishScreen::ResetTimingsForTest();
    auto player = MakeIntrusive<Player>(0, "Me");
    player->statistics[0] = 1000;
    player->level = 1;
    player->area = 1;
    GameClient::Instance().SetPlayer(player);
    GameClient::Instance().SetPaused(false);
    GameResultSummary& record = Record();
    // The record belongs to a singleton, so it is emptied first; a test that changed a field would
    // otherwise leak it into the next.
    record = GameResultSummary();
    record.unitsKilled = 2;
    record.unitsLost = 1;
    record.damageTaken = 120;
    record.damageGiven = 340;
    record.outcome = 1;
    record.experience = 1500;
    record.elapsed = 125000;
    // Bits 3 and 13, together 0x2008, are both shown as icons, and neither is a reason for reduced
    // experience.
    record.expModifiers = (1 << 3) | (1 << 13);
    record.money = 40;
    Rows().clear();
    AddRow("Alpha", 12, 700, 0x0008);
    AddRow("Bravo", 3, 800, 0x0000);
  }
  void TearDown() override {
    // The screen is let go before the base fixture takes the GUI down; the sound player and the
    // graph stay until after that, so they are still there if the teardown reaches them.
    finish.reset();
    PopupFixture::TearDown();
    sound.reset();
    graph.reset();
    GameFinishScreen::ResetTimingsForTest();
  }

  static GameResultSummary& Record() { return LastGameRecord::Instance().summary; }
  static std::vector<IntrusivePtr<GameResultItem>>& Rows() { return GameResultList::Instance().rows; }
  // The mask goes into value3, from which the player list draws the row's icons. The level is the
  // same for each row, as no test here depends on it.
  static void AddRow(const char* nick, uint16_t score, uint16_t experience, uint16_t mask) {
    auto row = MakeIntrusive<GameResultItem>();
    row->tag = MakeIntrusive<PlayerTag>();
    row->tag->nick = nick;
    row->tag->level = 3;
    row->score = score;
    row->rawExperience = experience;
    row->value3 = mask;
    Rows().push_back(row);
  }

  void Open() {
    // The game type is handed over at construction, so a test has to set battle->gameType before
    // it calls Open. The one frame after the push lets the stack take the screen in.
    finish = MakeIntrusive<GameFinishScreen>(battle->gameType);
    GUIManager::Instance().PushScreen(finish, 0, true);
    script->Idle();
  }
  // Frames until the condition holds (at most frames of them); answers whether it held.
  bool RunUntil(const std::function<bool()>& condition, int32_t frames = 3000) {
    // The condition is checked before each frame and once more for the answer. Tests use this to
    // do work in it, such as moving the clock on or recording what has appeared, so it may run one
    // time more than there were frames.
    for (int32_t i = 0; i < frames && !condition(); ++i) script->Idle();
    return condition();
  }
  // The OK button is hidden until the whole sequence has run, so its being visible stands for the
  // end.
  bool Finished() const { return Part("okbutton")->IsVisible(); }
  bool OnStack() const { return static_cast<bool>(GUIManager::Instance().FindScreen(kName)); }
  // Measured from the moment the screen noted when it was built, not from the push, because its
  // waiting times count from there.
  int64_t SinceBuilt() const { return Now() - finish->GetBuiltAt(); }
  IntrusivePtr<GUIComponent> Part(const std::string& name) const { return finish->GetComponent(name); }
  IntrusivePtr<GUIComponent> Value(const std::string& row) const {
    return Part(row)->FindComponent("value", true);
  }
  std::u16string ValueText(const std::string& row) const { return Value(row)->GetCaption(); }
  void ClickPanel() const { Part("panel")->FireClick(true); }
  int32_t Played(const std::string& name) const {
    int32_t count = 0;
    for (const std::string& one : sound->played) count += one == name ? 1 : 0;
    return count;
  }
  // Registered effects by their drawn width: 40 the changed-value flash, 64 the level-up burst.
  std::vector<const SceneNode*> Effects(float width) const {
    std::vector<const SceneNode*> found;
    for (const HierarchyNode* node : graph->Registered()) {
      const auto* scene = NodeCast<const SceneNode>(node);
      // The layer is checked as well as the width, so another node that happens to be equally wide
      // is not counted. The cast gives null for nodes that are not scene nodes.
      if (scene != nullptr && scene->GetVisualProperties()->boundwidth == width && scene->GetLayer() == 50)
        found.push_back(scene);
    }
    return found;
  }

  std::unique_ptr<RecordingGraph> graph;
  std::unique_ptr<RecordingSoundPlayer> sound;
  std::shared_ptr<FakeMixer> mixer;
  std::shared_ptr<FakeBattle> battle;
  std::shared_ptr<FakeScreens> screens;
  IntrusivePtr<GameFinishScreen> finish;
};

using GameFinishScreen = GameFinishScreenTest;

// The order in which the rows appear, which the tests compare with what they see; it is the order
// that CounterRows returns.
const std::vector<std::string> kRows = {"unitskilled", "unitslost", "damagetaken", "damagegiven",
                                        "elapsed",     "money",     "exp"};

TEST_F(GameFinishScreen, TitleSoundAndEndPictureByResult) {
  const struct {
    int32_t result;
    const char16_t* title;
    const char* sound;
    bool picture;
  } cases[] = {
      {1, u"Victory", "/sound/game_win.ogg", true},
      {2, u"Defeat", "/sound/game_lose.ogg", true},
      {3, u"Battle ended", nullptr, false},
      {0, u"Battle ended", nullptr, false},
  };
  for (const auto& one : cases) {
    // Each round must hear only its own sound, so what the earlier screen played is dropped.
    sound->played.clear();
    Record().outcome = one.result;
    Open();
    ASSERT_TRUE(finish->IsLoaded());
    EXPECT_EQ(Part("title")->GetCaption(), one.title) << one.result;
    if (one.sound != nullptr) {
      EXPECT_EQ(sound->played, std::vector<std::string>{one.sound}) << one.result;
    } else {
      EXPECT_TRUE(sound->played.empty()) << one.result;
    }
    const IntrusivePtr<SceneNode>& picture = finish->GetEndPicture();
    EXPECT_EQ(static_cast<bool>(picture), one.picture) << one.result;
    if (picture) {
      // The hill carries the comic figure, both on the screen's layer.
      ASSERT_EQ(picture->ChildSnapshot().size(), 1u);
      EXPECT_EQ(picture->GetLayer(), finish->GetLayer());
      const auto* comic = NodeCast<const SceneNode>(picture->ChildSnapshot()[0].get());
      ASSERT_NE(comic, nullptr);
      // The two figures differ in colour, which tells the winner's picture from the loser's
      // without comparing file names.
      EXPECT_EQ(comic->GetVisualProperties()->color[0], one.result == 1 ? 0xFF40A040u : 0xFFA04040u);
    }
    GUIManager::Instance().PopScreen(finish);
    script->Idle();
  }
  // Popping the screen directly does not resume the client; that is left to the buttons, the time
  // limit and the failed load, which later tests cover.
  EXPECT_TRUE(GameClient::Instance().IsPaused());
}

TEST_F(GameFinishScreen, AnUnknownAreaLeavesTheEndPictureEmpty) {
  // One area below the range and one without a picture: the screen must still load and merely go
  // without the picture.
  for (int16_t area : {int16_t{-1}, int16_t{77}}) {
    GameClient::Instance().GetPlayer()->area = area;
    Open();
    EXPECT_TRUE(finish->IsLoaded());
    EXPECT_FALSE(finish->GetEndPicture()) << area;
    GUIManager::Instance().PopScreen(finish);
    script->Idle();
  }
}

TEST_F(GameFinishScreen, WithoutTheComicFigureThereIsNoEndPicture) {
  namespace fs = std::filesystem;
  // The screen reads its data relative to the working folder, so a changed copy of the data tree
  // can be put in front of it here.
  const ScopedWorkingFolder work;
  const fs::path data = work.Path() / "data";
  // Makes -object and comix real folders; the loops below link everything else to the real data,
  // so that comix alone differs.
  fs::create_directories(data / "-object" / "comix");
  for (const auto& entry : fs::directory_iterator(SourceRoot() / "data")) {
    if (entry.path().filename() != "-object")
      fs::create_directory_symlink(entry.path(), data / entry.path().filename());
  }
  for (const auto& entry : fs::directory_iterator(SourceRoot() / "data" / "-object")) {
    if (entry.path().filename() != "comix")
      fs::create_directory_symlink(entry.path(), data / "-object" / entry.path().filename());
  }
  // The hill is there, the figures are not.
  fs::create_symlink(SourceRoot() / "data" / "-object" / "comix" / "gameend-hill-001.xml",
                     data / "-object" / "comix" / "gameend-hill-001.xml");
  Open();
  ASSERT_TRUE(finish->IsLoaded());
  // The hill could be loaded, but without its figure it is not shown by itself. The rest of the
  // screen, such as the title, is not affected.
  EXPECT_FALSE(finish->GetEndPicture());
  EXPECT_EQ(Part("title")->GetCaption(), u"Victory");
}

TEST_F(GameFinishScreen, NothingHappensDuringTheFirst1500Ms) {
  Open();
  for (const std::string& row : kRows) EXPECT_FALSE(Part(row)->IsVisible()) << row;
  // Runs to shortly before the limit; until then neither rows nor values may show and the row
  // sound must be silent.
  RunUntil([&] { return SinceBuilt() >= 1490; });
  for (const std::string& row : kRows) {
    EXPECT_FALSE(Part(row)->IsVisible()) << row;
    EXPECT_FALSE(Value(row)->IsVisible()) << row;
  }
  EXPECT_EQ(Played("/sound/counter2.ogg"), 0);
  RunUntil([&] { return Part("unitskilled")->IsVisible(); });
  EXPECT_GE(SinceBuilt(), 1500);
  // Time moves on in frames of 16 ms, so the first row can be seen up to two frames late: before
  // 1532 ms.
  EXPECT_LT(SinceBuilt(), 1500 + 16 + 16);
}

TEST_F(GameFinishScreen, RowsAppearAndCountOneAfterTheOther) {
  Open();
  std::vector<std::string> appeared;
  std::vector<int64_t> countStarts;
  int32_t effects = 0;
  int32_t lastTicks = 0;
  int64_t lastTickAt = 0;
  std::vector<int64_t> tickGaps;
  // The observations are made inside the condition, so they happen on each frame. The gauge is
  // created after the last row has counted, and its presence ends the run.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const std::string& row : kRows) {
          // Notes a row when it is first seen, which gives the order of appearance without
          // doubles.
          if (Part(row)->IsVisible() && std::find(appeared.begin(), appeared.end(), row) == appeared.end()) {
            appeared.push_back(row);
            // The previous row has its value by then.
            if (appeared.size() > 1) {
              EXPECT_FALSE(ValueText(appeared[appeared.size() - 2]).empty()) << row;
            }
          }
        }
        const int32_t ticks = Played("/sound/counter.ogg");
        if (ticks > lastTicks) {
          // The first tick has no predecessor to measure from, so gaps are taken from the second
          // one on.
          if (lastTicks > 0) tickGaps.push_back(Now() - lastTickAt);
          lastTickAt = Now();
          lastTicks = ticks;
        }
        // Overwritten on each frame, so the number left is that of the last frame, when the seven
        // rows have started counting.
        effects = static_cast<int32_t>(Effects(40.0f).size());
        return finish->GetGauge() != nullptr;
      },
      6000));
  EXPECT_EQ(appeared, kRows);
  const std::vector<std::u16string> values = {u"2", u"1", u"120", u"340", u"0:02:05", u"40#{ec}", u"1500"};
  for (size_t i = 0; i < kRows.size(); ++i) {
    EXPECT_TRUE(Value(kRows[i])->IsVisible()) << kRows[i];
    EXPECT_EQ(ValueText(kRows[i]), values[i]) << kRows[i];
  }
  // One flash per row at its count start, beside the value.
  EXPECT_EQ(effects, 7);
  // Without at least one gap the loop below would check nothing and pass.
  ASSERT_FALSE(tickGaps.empty());
  // Strictly more than 150 ms, the same limit that CounterTickDue applies.
  for (int64_t gap : tickGaps) EXPECT_GT(gap, 150);
  // Each row's appear animation sounds on the frames before its count starts: about 1000 ms of frames.
  EXPECT_GE(Played("/sound/counter2.ogg"), 7 * (1000 / 16 - 2));
  // 1000 / 16 is 62 in whole numbers, so the sound may be heard between 7 * 60 = 420 and 7 * 63 =
  // 441 times; the margin covers frames at the edges of each animation.
  EXPECT_LE(Played("/sound/counter2.ogg"), 7 * (1000 / 16 + 1));
}

// Runs the node graph's update, which the fixture does not run, over the node and its subtree (parents
// first), so that the keyframes passed by now apply; collects the glyphs (the nodes that draw, not their
// shadows) on the way.
void UpdateTree(HierarchyNode& node, bool inGlyph, std::vector<KeyframeNode*>& glyphs) {
  // Nodes without keyframes are not updated but still searched, since glyphs can hang below them.
  auto* keyframed = NodeCast<KeyframeNode>(&node);
  if (keyframed != nullptr) keyframed->Update();
  const bool drawn = keyframed != nullptr && keyframed->GetVisualProperties()->width > 0.0f;
  // A drawing node right below another drawing node is that glyph's shadow and is not collected;
  // the caller reaches it through the glyph's children.
  if (drawn && !inGlyph) glyphs.push_back(keyframed);
  for (const IntrusivePtr<HierarchyNode>& child : node.ChildSnapshot()) UpdateTree(*child, drawn, glyphs);
}

TEST_F(GameFinishScreen, EachRowsLabelAppearsInItsOwnColour) {
  Open();
  ClickPanel();
  // By the time the gauge exists the seven rows have finished appearing, so their label animations
  // are past the last keyframe.
  ASSERT_TRUE(RunUntil([&] { return finish->GetGauge() != nullptr; }));
  for (const std::string& row : kRows) {
    const IntrusivePtr<GUIComponent> label = Part(row)->FindComponent("label", true);
    ASSERT_TRUE(label && label->GetCaptionNode()) << row;
    std::vector<KeyframeNode*> glyphs;
    UpdateTree(*label->GetCaptionNode(), false, glyphs);
    // Makes sure that letters were found at all; with an empty list the colour checks would pass
    // without looking at anything.
    ASSERT_GT(glyphs.size(), 3u) << row;
    for (const KeyframeNode* glyph : glyphs) {
      // The appear animation has to end at opaque white and normal size; a keyframe left unapplied
      // would leave another colour or scale.
      EXPECT_EQ(glyph->GetDisplayColor(0), 0xFFFFFFFFu) << row;
      EXPECT_FLOAT_EQ(glyph->GetScale()->x, 1.0f) << row;
      // A shadow, where the caption has one, ends dark.
      for (const IntrusivePtr<HierarchyNode>& shadow : glyph->ChildSnapshot()) {
        const auto* drawn = NodeCast<const KeyframeNode>(shadow.get());
        ASSERT_NE(drawn, nullptr) << row;
        EXPECT_EQ(drawn->GetDisplayColor(0), 0xFF000000u) << row;
      }
    }
  }
}

TEST_F(GameFinishScreen, ZeroOneAndNegativeTargetsEndWithTheirValue) {
  // These three targets are the special cases of counting: 0 has nothing to count, 1 has a single
  // step, and a negative value is shown at once.
  Record().unitsKilled = 0;
  Record().unitsLost = 1;
  Record().money = -7;
  Open();
  ClickPanel();
  // Frames of 100 ms: the one-point row reaches its target on its first counting frame.
  ASSERT_TRUE(RunUntil([&] {
    // 84 ms on top of the frame's own 16 makes 100 ms. After the click a row counts for 100 ms, or
    // 50 ms for targets below 5, so one such frame covers the count.
    clock->Advance(84);
    return finish->GetGauge() != nullptr;
  }));
  EXPECT_EQ(ValueText("unitskilled"), u"0");
  EXPECT_EQ(ValueText("unitslost"), u"1");
  EXPECT_EQ(ValueText("money"), u"-7#{ec}");
  EXPECT_EQ(ValueText("damagegiven"), u"340");
}

TEST_F(GameFinishScreen, TheGaugeFillsWithTheExperienceAndAnnouncesEachLevel) {
  // With levels starting at 1200, 3960 and 8280, 1000 + 1500 = 2500 passes one of them and ends in
  // level 2, 0 + 9000 passes all three and ends in level 4, and 1000 + 100 = 1100 passes none.
  const struct {
    int32_t experience, won;
    bool shortened;
    int16_t finalLevel;
    int32_t levelUps;
  } cases[] = {
      {1000, 1500, false, 2, 1},
      {1000, 1500, true, 2, 1},
      {0, 9000, true, 4, 3},
      {1000, 100, true, 1, 0},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.won);
    GameClient::Instance().GetPlayer()->statistics[0] = one.experience;
    Record().experience = one.won;
    // Forgets what earlier rounds registered, so that the bursts counted below belong to this
    // screen.
    graph->calls.clear();
    Open();
    if (one.shortened) ClickPanel();
    ASSERT_TRUE(RunUntil([&] { return finish->GetGauge() != nullptr; }));
    const int64_t start = Now();
    const IntrusivePtr<qlx::ExpirienceGauge> gauge = finish->GetGauge();
    // The gauge starts at the experience from before the battle; the amount won is added while it
    // fills.
    EXPECT_EQ(gauge->GetExperience(), one.experience);
    EXPECT_EQ(gauge->GetRoot()->GetParent(), Part("page1").get());
    EXPECT_EQ(gauge->GetRoot()->GetPosition(), Vector3f(0.0f, 68.0f, -20.0f));
    EXPECT_FALSE(Part("levelup")->IsVisible());
    ASSERT_TRUE(RunUntil([&] { return gauge->GetExperience() == one.experience + one.won; }));
    const int64_t fill = one.shortened ? 800 : 2500;
    EXPECT_GE(Now() - start, fill);
    // 40 ms allow for two and a half frames of delay after the fill time, 800 ms when shortened
    // and 2500 ms otherwise.
    EXPECT_LT(Now() - start, fill + 40);
    EXPECT_EQ(finish->GetShownLevel(), one.finalLevel);
    const std::vector<const SceneNode*> bursts = Effects(64.0f);
    // Each level passed sets off three bursts, at x = -100, 0 and 100. Reaching level 4 from level
    // 1 therefore gives nine.
    ASSERT_EQ(bursts.size(), static_cast<size_t>(3 * one.levelUps));
    for (size_t i = 0; i < bursts.size(); ++i) {
      EXPECT_EQ(bursts[i]->GetPosition()->x, -100.0f + 100.0f * static_cast<float>(i % 3));
      EXPECT_EQ(bursts[i]->GetPosition()->z, -100.0f);
    }
    EXPECT_EQ(Part("levelup")->IsVisible(), one.levelUps > 0);
    if (one.levelUps > 0) {
      // Just the final level is named, even when the gauge passed several on its way.
      EXPECT_EQ(Part("levelup")->GetCaption(),
                u"Level " + Utf8ToWide(std::to_string(one.finalLevel)) + u" reached!");
    }
    // The buttons and tabs are released on the frame after the gauge is full, not on the same one.
    script->Idle();
    EXPECT_TRUE(Finished());
    EXPECT_TRUE(Part("cancelbutton")->IsEnabled());
    EXPECT_TRUE(finish->FindBaseObject("tabs", nullptr)->IsVisible());
    GUIManager::Instance().PopScreen(finish);
    script->Idle();
  }
}

TEST_F(GameFinishScreen, MessagesWhenLessOrNoExperienceIsGiven) {
  // With experience won, the message gives the reason for a reduction, if there is one; without
  // any, it depends on the game type and the damage given. A win of 0 with no damage shows the
  // message with an empty text, which differs from hiding it. An abort has neither message nor
  // gauge, although 100 was won.
  const struct {
    int32_t result, won, gameType, damageGiven;
    uint16_t mask;
    const char16_t* message;  // null: hidden
    bool gauge;
  } cases[] = {
      {2, 100, 1, 0, 0, u"$hierarchy.Screen.GameFinish.LessExpirience", true},
      {1, 100, 1, 0, 0x0002, u"$hierarchy.Screen.GameFinish.LessExpirience2", true},
      {1, 100, 1, 0, 0x0100, u"$hierarchy.Screen.GameFinish.LessExpirience5", true},
      {1, 100, 1, 0, 0x2008, nullptr, true},
      {1, 0, 0, 340, 0, u"$hierarchy.Screen.GameFinish.NoExpTutorial", false},
      {1, 0, 1, 340, 0, u"$hierarchy.Screen.GameFinish.LessExpirience3", false},
      {1, 0, 1, 0, 0, u"", false},
      {3, 100, 1, 340, 0, nullptr, false},
  };
  for (const auto& one : cases) {
    // A null message stands for "hidden" and cannot be converted to text, so it gets a word of its
    // own.
    SCOPED_TRACE(one.message == nullptr ? "hidden" : WideToUtf8(one.message));
    Record().outcome = one.result;
    Record().experience = one.won;
    Record().damageGiven = one.damageGiven;
    Record().expModifiers = one.mask;
    battle->gameType = one.gameType;
    Open();
    ClickPanel();
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    const IntrusivePtr<GUIComponent> message = Part("noexpiriencemsg");
    EXPECT_EQ(message->IsVisible(), one.message != nullptr);
    if (one.message != nullptr) {
      EXPECT_EQ(message->GetCaption(), one.message);
    }
    if (one.message != nullptr && one.gauge) {
      // When the gauge is shown as well, the message takes the place of the level-up caption.
      EXPECT_EQ(message->GetPosition(), Part("levelup")->GetPosition());
    }
    EXPECT_EQ(finish->GetGauge() != nullptr, one.gauge);
    // The player list is offered unless the battle was aborted.
    EXPECT_EQ(finish->FindBaseObject("tabs", nullptr)->IsVisible(), one.result != 3);
    EXPECT_TRUE(Part("cancelbutton")->IsEnabled());
    GUIManager::Instance().PopScreen(finish);
    script->Idle();
  }
}

TEST_F(GameFinishScreen, WithoutPlayerRowsTheTabsStayHidden) {
  // Without rows there is no second page worth offering and no sum of the players' experience, so
  // both the tabs and that field stay hidden.
  Rows().clear();
  Open();
  ClickPanel();
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_FALSE(finish->FindBaseObject("tabs", nullptr)->IsVisible());
  EXPECT_FALSE(Part("rawexperience")->IsVisible());
}

TEST_F(GameFinishScreen, BonusIconsAndThePlayerList) {
  // Sets all 16 bits, of which eight are shown; the lost battle adds the ninth icon.
  Record().expModifiers = 0xFFFF;
  Record().outcome = 2;
  Open();
  const IntrusivePtr<GUIComponent> modifiers = Part("expmodifiers");
  EXPECT_TRUE(modifiers->IsVisible());
  std::vector<IntrusivePtr<GUIComponent>> icons;
  for (const auto& child : modifiers->GetChildren()) {
    // The container has other children too; the width of 26 picks out the icons.
    if (child->GetWidth() == 26) icons.push_back(child);
  }
  const std::vector<const char*> kinds = {"penaltylimit", "naked1",    "naked2",    "naked3", "bonustime",
                                          "doubleexp",    "bonusteam", "bonusmega", "lost"};
  ASSERT_EQ(icons.size(), kinds.size());
  for (size_t i = 0; i < icons.size(); ++i) {
    // Icons are 26 wide and 29 apart, leaving a gap of 3; the ninth starts at 25 + 8 * 29 = 257.
    EXPECT_EQ(icons[i]->GetPosition(), Vector3f(25.0f + 29.0f * static_cast<float>(i), 0.0f, -1.0f));
    EXPECT_EQ(icons[i]->GetHeight(), 26);
    EXPECT_EQ(icons[i]->GetCursor(), 0);
    const std::u16string name = Utf8ToWide(kinds[i]);
    EXPECT_EQ(icons[i]->GetHint(),
              u"#[*0]#{exp_" + name + u"}\n$hierarchy.Screen.GameFinish.expfactor_" + name);
    ASSERT_TRUE(icons[i]->GetNode());
    // The picture is drawn 28 wide, slightly larger than the 26 of the component that carries its
    // hint.
    EXPECT_EQ(icons[i]->GetNode()->GetVisualProperties()->boundwidth, 28.0f);
  }
  // The sum of the two player rows, 700 + 800, which happens to equal the 1500 of the record shown
  // in "gameexp".
  EXPECT_EQ(ValueText("rawexperience"), u"1500");
  EXPECT_TRUE(Part("rawexperience")->IsVisible());
  EXPECT_EQ(ValueText("gameexp"), u"1500");

  // Two player rows on the second page, 30 apart below the list title, with their own icons.
  std::vector<IntrusivePtr<GUIComponent>> rows;
  for (const auto& child : Part("page2")->GetChildren()) {
    // The player rows are created without a name, which sets them apart from the page's named
    // parts.
    if (child->GetName().empty()) rows.push_back(child);
  }
  ASSERT_EQ(rows.size(), 2u);
  const Vector3f title = Part("listtitle")->GetPosition();
  for (size_t i = 0; i < rows.size(); ++i) {
    // The first row lies 30 below the list title and the second 60, hence i + 1.
    EXPECT_EQ(rows[i]->GetPosition(), Vector3f(title.x, title.y + 30.0f * static_cast<float>(i + 1), -2.0f));
    EXPECT_EQ(rows[i]->GetCaptionStyle().color, 0xFFFFFF00u);
    EXPECT_EQ(rows[i]->GetCaptionStyle().horizontalAlign, 1);
  }
  EXPECT_NE(rows[0]->GetCaption().find(u"Alpha"), std::u16string::npos);
  EXPECT_NE(rows[0]->GetCaption().find(u"#{!}#{^150}12#{^270}700"), std::u16string::npos);
  EXPECT_NE(rows[1]->GetCaption().find(u"#{^150}3#{^270}800"), std::u16string::npos);
  // Alpha's mask has bit 3 set and gives one icon; Bravo's is 0 and gives none.
  EXPECT_EQ(rows[0]->GetChildren().size(), 1u);
  EXPECT_EQ(rows[0]->GetChildren()[0]->GetPosition(), Vector3f(395.0f, 0.0f, -1.0f));
  EXPECT_TRUE(rows[1]->GetChildren().empty());
}

TEST_F(GameFinishScreen, AMissingIconKeepsItsHint) {
  Open();
  const IntrusivePtr<GUIComponent> parent = Part("expmodifiers");
  const size_t before = parent->GetChildren().size();
  // An icon set without the results screen's icons.
  Singleton<IconManager>::InstallForTest(std::make_unique<IconManager>());
  // The plain name GameFinishScreen is an alias of the fixture in this namespace, so the screen
  // class has to be written with qlx:: in front.
  qlx::GameFinishScreen::AddBonusIcon(*parent, Vector3f(1.0f, 2.0f, 3.0f), 5);
  ASSERT_EQ(parent->GetChildren().size(), before + 1);
  const IntrusivePtr<GUIComponent>& icon = parent->GetChildren().back();
  EXPECT_EQ(icon->GetHint(), u"#[*0]#{exp_enemynaked2}\n$hierarchy.Screen.GameFinish.expfactor_enemynaked2");
  EXPECT_EQ(icon->GetName(), "exp_enemynaked2");
  EXPECT_EQ(icon->GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
  // A node may or may not have been made for the icon; if there is one, it must have no texture,
  // while name, hint and position are set regardless.
  if (icon->GetNode()) {
    EXPECT_FALSE(icon->GetNode()->GetTexture());
  }
  // Kinds outside the table add nothing.
  qlx::GameFinishScreen::AddBonusIcon(*parent, Vector3f(), 17);
  // 16, "lost", is the last kind, so 17 lies just past the table and -1 just before it. Both calls
  // must leave the number of children as it was.
  qlx::GameFinishScreen::AddBonusIcon(*parent, Vector3f(), -1);
  EXPECT_EQ(parent->GetChildren().size(), before + 1);
}

TEST_F(GameFinishScreen, TabsSwitchThePages) {
  Open();
  EXPECT_TRUE(Part("page1")->IsVisible());
  EXPECT_FALSE(Part("page2")->IsVisible());
  auto tabs = DynamicPointerCast<GUITab>(finish->FindBaseObject("tabs", nullptr));
  ASSERT_TRUE(tabs);
  EXPECT_FALSE(tabs->IsVisible());
  // Calls the handler directly, because the tabs themselves are still hidden this early. Showing
  // one page has to hide the other.
  qlx::GameFinishScreen::OnTabChanged(tabs, 1);
  EXPECT_FALSE(Part("page1")->IsVisible());
  EXPECT_TRUE(Part("page2")->IsVisible());
  finish->ShowPage(0);
  EXPECT_TRUE(Part("page1")->IsVisible());
  EXPECT_FALSE(Part("page2")->IsVisible());
}

TEST_F(GameFinishScreen, APanelClickShortensTheTimingsOnce) {
  // A value that is plainly wrong, to show that building the screen puts the timings back to their
  // full length.
  qlx::GameFinishScreen::GameFinishCountTime = 1;
  Open();
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishCountTime, 800);
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishFillTime, 2500);
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishAppearTime, 1000);
  ClickPanel();
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishCountTime, 100);
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishFillTime, 800);
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishAppearTime, 50);
  // The panel switches itself off after the first click, so the second one below finds nothing to
  // do and the 7 stays.
  EXPECT_FALSE(Part("panel")->IsEnabled());
  qlx::GameFinishScreen::GameFinishCountTime = 7;
  ClickPanel();
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishCountTime, 7);
  // The timings keep their values after the screen has gone, until the next one is built.
  qlx::GameFinishScreen::GameFinishCountTime = 100;
  GUIManager::Instance().PopScreen(finish);
  script->Idle();
  EXPECT_EQ(qlx::GameFinishScreen::GameFinishCountTime, 100);
}

TEST_F(GameFinishScreen, OkAndCancelCloseAndResumeOnce) {
  // Both buttons go through the same steps in a round of their own, with a new screen each time.
  for (const char* button : {"okbutton", "cancelbutton"}) {
    SCOPED_TRACE(button);
    Open();
    EXPECT_TRUE(GameClient::Instance().IsPaused());
    ClickPanel();
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    EXPECT_TRUE(GameClient::Instance().IsPaused());
    Part(button)->FireClick(true);
    // The client is resumed by the click itself, while the screen is still closing, and not when
    // it leaves the stack.
    EXPECT_FALSE(GameClient::Instance().IsPaused());
    EXPECT_TRUE(finish->IsClosing());
    // Another screen pauses the client meanwhile; a second click or further frames undo nothing.
    GameClient::Instance().SetPaused(true);
    Part("okbutton")->FireClick(true);
    Part("cancelbutton")->FireClick(true);
    // Closing takes some frames; 200 are plenty, and during them the pause set above must not be
    // lifted.
    ASSERT_TRUE(RunUntil([&] { return !OnStack(); }, 200));
    EXPECT_TRUE(GameClient::Instance().IsPaused());
    GameClient::Instance().SetPaused(false);
  }
}

TEST_F(GameFinishScreen, After300000MsItClosesAndResumesOnce) {
  Open();
  // Runs ten frames, far too few to reach the time, so that the screen is at work before the jump.
  // Going there by frames would take about 300000 / 16 = 18750 of them.
  RunUntil([&] { return SinceBuilt() >= 299990; }, 10);
  clock->Advance(299990 - static_cast<uint64_t>(SinceBuilt()));
  script->Idle();
  EXPECT_TRUE(OnStack());
  EXPECT_FALSE(finish->IsClosing());
  EXPECT_TRUE(GameClient::Instance().IsPaused());
  ASSERT_TRUE(RunUntil([&] { return finish->IsClosing(); }, 10));
  // The limit has to be exceeded: at 299990 ms the screen is still open and the client paused.
  EXPECT_GT(SinceBuilt(), 300000);
  EXPECT_FALSE(GameClient::Instance().IsPaused());
  // Pausing again shows whether the closing screen resumes a second time: it must leave this pause
  // alone until it is off the stack.
  GameClient::Instance().SetPaused(true);
  ASSERT_TRUE(RunUntil([&] { return !OnStack(); }, 200));
  EXPECT_TRUE(GameClient::Instance().IsPaused());
}

TEST_F(GameFinishScreen, AMissingLayoutResumesAndLeavesAtOnce) {
  // The new working folder has no data, so the layout cannot be found.
  const ScopedWorkingFolder work;
  // Paused beforehand, so that the client running afterwards proves that the failed screen resumed
  // it. Otherwise nothing would be left on the screen to lift the pause.
  GameClient::Instance().SetPaused(true);
  Open();
  EXPECT_FALSE(finish->IsLoaded());
  EXPECT_FALSE(GameClient::Instance().IsPaused());
  EXPECT_TRUE(log->HasLineWith("GameFinishScreen::GameFinishScreen: cannot load /-gui/gamefinishscreen.xml"));
  // The screen is pushed even though it failed to load, and must take itself off the stack within
  // three frames.
  ASSERT_TRUE(RunUntil([&] { return !OnStack(); }, 3));
  EXPECT_FALSE(GameClient::Instance().IsPaused());
}

TEST_F(GameFinishScreen, HostileRecordsGiveASafeScreen) {
  // Extreme or missing values in the record, the rows and the player at once. Outcome 200 is
  // treated as an abort, which is also why no gauge appears.
  Record().elapsed = INT64_MAX;
  Record().money = -32768;
  Record().expModifiers = 0xFFFF;
  Record().experience = -50;
  Record().outcome = 200;
  Rows().push_back(nullptr);
  AddRow("Zulu", 65535, 65535, 0xFFFF);
  // This row has experience but no player tag, and the one before it is null. The sequence has to
  // reach its end with both in the list.
  Rows().back()->tag = nullptr;
  GameClient::Instance().GetPlayer()->area = -1;
  Open();
  ClickPanel();
  ASSERT_TRUE(RunUntil([&] {
    clock->Advance(400);
    return Finished();
  }));
  // The time stops at the int32_t maximum of 2147483647 s: 596523 h are 2147482800 s, and the
  // other 847 s are 14 min and 7 s.
  EXPECT_EQ(ValueText("elapsed"), u"596523:14:07");
  EXPECT_EQ(ValueText("money"), u"-32768#{ec}");
  EXPECT_EQ(ValueText("exp"), u"-50");
  EXPECT_FALSE(finish->GetGauge());
  EXPECT_EQ(Part("title")->GetCaption(), u"Battle ended");
  // 700 + 800 + 65535. The row without a tag still counts and the null row adds nothing; the sum
  // no longer fits into 16 bits, so it has to be kept in a wider type.
  EXPECT_EQ(ValueText("rawexperience"), u"67035");
}

// A battle that records, at each call, whether the client was paused and whether a results screen
// was on the stack.
class OrderedBattle : public FakeBattle {
 public:
  void CloseOverlayScreens() override {
    order.push_back(std::string("CloseOverlayScreens paused=") +
                    (GameClient::Instance().IsPaused() ? "1" : "0"));
  }
  void Reset() override {
    order.push_back(std::string("Reset screen=") + (GUIManager::Instance().FindScreen(kName) ? "1" : "0"));
  }
  // One entry per call, in order, so a single comparison checks both the sequence and the state at
  // each step.
  std::vector<std::string> order;
};

TEST_F(GameFinishScreen, SwitchingClosesOverlaysPausesAndFadesIn) {
  auto ordered = std::make_shared<OrderedBattle>();
  BattlePortRegistry::Set(ordered);
  SwitchToGameFinishScreen();
  // Overlays are closed while the client still runs; the pause follows after that, before the call
  // returns.
  EXPECT_EQ(ordered->order, std::vector<std::string>{"CloseOverlayScreens paused=0"});
  EXPECT_TRUE(GameClient::Instance().IsPaused());
  const IntrusivePtr<Screen> top = GUIManager::Instance().GetTopScreen();
  ASSERT_TRUE(top);
  EXPECT_TRUE(dynamic_cast<TransitionScreen*>(top.get()) != nullptr);
  // At first only the transition is on top; the results screen joins the stack in the course of
  // the fade.
  EXPECT_FALSE(OnStack());
  ASSERT_TRUE(RunUntil([&] { return OnStack(); }, 500));
  // The battle was reset once, and before the results screen was on the stack, so the screen
  // cannot count on reading anything from the battle.
  EXPECT_EQ(ordered->order, (std::vector<std::string>{"CloseOverlayScreens paused=0", "Reset screen=0"}));
  EXPECT_TRUE(GameClient::Instance().IsPaused());
  // The switch created this screen itself, so it is fetched from the stack to make helpers such as
  // ClickPanel and Part work on it.
  finish = DynamicPointerCast<qlx::GameFinishScreen>(GUIManager::Instance().FindScreen(kName));
  ASSERT_TRUE(finish);
  ClickPanel();
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  EXPECT_TRUE(GameClient::Instance().IsPaused());
  Part("okbutton")->FireClick(true);
  EXPECT_FALSE(GameClient::Instance().IsPaused());
}

// A battle that forgets its parameters when it is reset, as a finished session does.
class ForgettingBattle : public FakeBattle {
 public:
  // Resetting turns the type into 1, so a type read too late differs from the 0 that the test
  // sets.
  void Reset() override { gameType = 1; }
};

TEST_F(GameFinishScreen, TheTutorialsTypeIsTakenBeforeTheBattleIsReset) {
  const struct {
    const char* what;
    std::function<void()> install;
  } battles[] = {
      {"a battle that forgets",
       [] {
         auto forgetting = std::make_shared<ForgettingBattle>();
         forgetting->gameType = 0;
         BattlePortRegistry::Set(forgetting);
       }},
      {"the battle session",
       [] {
         BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
         BattleSession::Instance().gameParams.gameType = 0;
       }},
  };
  for (const auto& one : battles) {
    SCOPED_TRACE(one.what);
    // No experience and some damage make the message depend on the type alone: type 0 gives the
    // tutorial text, type 1 the LessExpirience3 text. A type taken after the reset would therefore
    // show the wrong one.
    Record().experience = 0;
    Record().damageGiven = 340;
    one.install();
    SwitchToGameFinishScreen();
    ASSERT_TRUE(RunUntil([&] { return OnStack(); }, 500));
    finish = DynamicPointerCast<qlx::GameFinishScreen>(GUIManager::Instance().FindScreen(kName));
    ASSERT_TRUE(finish);
    ClickPanel();
    ASSERT_TRUE(RunUntil([&] { return Finished(); }));
    EXPECT_TRUE(Part("noexpiriencemsg")->IsVisible());
    EXPECT_EQ(Part("noexpiriencemsg")->GetCaption(), u"$hierarchy.Screen.GameFinish.NoExpTutorial");
    Part("okbutton")->FireClick(true);
    script->Idle();
    // Releases the screen of this round before the next battle is installed and another screen
    // takes its place.
    finish.reset();
  }
  // Takes the battle session's port out of the registry again, so it does not stay behind after
  // this test.
  BattlePortRegistry::Set(nullptr);
}

}  // namespace
}  // namespace qlx::test::game_finish_screen_test
