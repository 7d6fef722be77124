#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleMapView.h"
#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/GameMenuScreen.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualUnit.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "engine/core/base/Singleton.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupLayoutPaths.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Unit.h"
#include "tests/support/Display.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/gui/GuiGlFixture.h"

namespace qlx::test::game_screen_texts_gl_test {
namespace {

constexpr int64_t kOwn = 77;
constexpr int64_t kOther = 88;

// A box from the window's middle: centre and half sizes.
struct MiddleBox {
  const char* what;
  Vector2f centre;
  Vector2f half;
};
// The frames of the battle menu (320 × 300) and of the question (420 × 220), both in the middle, a pixel
// inside their borders; the options screen covers the whole window.
constexpr MiddleBox kMenuFrame{"the battle menu's frame", {0.0f, 0.0f}, {159.0f, 149.0f}};
constexpr MiddleBox kOptionsScreen{"the options screen", {0.0f, 0.0f}, {511.0f, 383.0f}};
constexpr MiddleBox kQuestionFrame{"the end-turn question's frame", {0.0f, 0.0f}, {209.0f, 109.0f}};

IntrusivePtr<PlayerItem> TextsGlPlayer(int64_t id, const std::string& nick, int8_t team) {
  auto record = MakeIntrusive<Player>(0, nick);
  record->id = id;
  auto item = MakeIntrusive<PlayerItem>(record);
  item->team = team;
  item->timeLeft = 60000;
  return item;
}

// The battle screen of the real program on the real scene graph over a hand-built battle on a 20 × 20 map,
// with the texts the battle draws over its map and its controls: the speech bubble over cell (10, 10)
// (window point (30, 0)), a unit's hint bubble over cell (8, 12) (window point (30, 60)) and the turn
// banner, all in the window's middle, where the modal screens open.
class GameScreenTextsGl : public GuiGlFixture {
 protected:
  // With more units of the own side standing on the neighbour cells.
  void StartBattle(const std::vector<CellPoint>& neighbourCells = {}) {
    ASSERT_NO_FATAL_FAILURE(StartGui({.fonts = 3}));
    ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
    ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
    ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));
    // The program's question popup.
    PopupLayoutPaths::Set(PopupScreen::kKindConfirm, "/-gui/confirmscreen.xml");
    BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwn;
    GameClient::Instance().SetPlayer(player);
    BattleSession& session = BattleSession::Instance();
    session.battleRunning = true;
    session.gameParams.gameType = 1;
    session.turnManager = MakeIntrusive<GameTurnManager>(
        GameTurnManager::PlayerList{TextsGlPlayer(kOwn, "Alpha1", 1), TextsGlPlayer(kOther, "Enemy9", 2)});
    session.ownTeam = 1;
    session.turnPlayerId = kOwn;
    session.visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(int16_t(20), int16_t(20)));
    BattleMapView::Instance().Init(20, 20, nullptr);
    screen = MakeIntrusive<GameScreen>();
    session.gameScreen = screen;
    GUIManager::Instance().PushScreen(screen, 0, true);

    BattleMapView::Instance().ShowSpeechBubble(CellPoint(10, 10),
                                               u"An enemy! Point at it and click to shoot.");
    // The view stays put: the bubble's scroll is not what this test looks at.
    BattleMapView::Instance().CenterOnCell(Vector2f(0.0f, 0.0f), false);
    BattleViewRegistry::Set(std::make_shared<BattleMapViewPort>());
    std::vector<CellPoint> cells{CellPoint(8, 12)};
    cells.insert(cells.end(), neighbourCells.begin(), neighbourCells.end());
    std::vector<IntrusivePtr<GameUnit>> units;
    for (size_t i = 0; i < cells.size(); ++i) {
      auto record = MakeIntrusive<Unit>(7701 + static_cast<int64_t>(i), kOwn);
      record->outfit.permanentElements[0] = 5001;
      units.push_back(MakeIntrusive<GameUnit>());
      units.back()->SetUnit(record);
      units.back()->SetTeam(1);
      units.back()->SetRelation(0);
      units.back()->GetState().hitPoints = 100;
    }
    session.unitManager = MakeIntrusive<GameUnitManager>(units);
    for (size_t i = 0; i < cells.size(); ++i) {
      units[i]->MoveTo(cells[i], 3);
      IntrusivePtr<VisualUnit> drawn(dynamic_cast<VisualUnit*>(units[i]->GetVisual().get()));
      ASSERT_TRUE(drawn);
      drawn->GetRoot()->ClearKeyframes();
      drawn->GetRoot()->SetAlpha(255);
      if (i == 0) {
        visual = drawn;
      } else {
        neighbours.push_back(drawn);
      }
    }
    visual->ShowHintBubble(MakeMapBubble(u"Danger zone: 50% damage each turn", false));
  }
  void EndBattle() {
    PopScreens();
    visual = nullptr;
    neighbours.clear();
    screen = nullptr;
    BattleSession::Instance().Reset();
    BattleSession::Instance().visualMap = nullptr;
    BattlePortRegistry::Set(nullptr);
    BattleViewRegistry::Set(nullptr);
    GameClient::Instance().ResetPlayerState();
    Singleton<BattleMapView>::Destroy();
    StopGui();
  }

  // A new banner at its full size, then frames; the bubbles have popped in by then.
  void ShowTexts() {
    screen->ShowBanner(u"Your turn!", 0);
    SetTextsShown(true);
    clock->Advance(400);
    RunFrames(3);
  }
  void SetTextsShown(bool shown) {
    for (const IntrusivePtr<SceneNode>& node :
         {BattleMapView::Instance().GetBubble(), visual->GetHintBubble(), screen->banner}) {
      if (node) node->SetVisible(shown, true, true);
    }
  }
  // Pixels of the box that differ between the last frame and the other by more than 24 in a channel.
  int32_t ChangedIn(const CapturedFrame& other, const MiddleBox& box) const {
    int32_t n = 0;
    for (float y = box.centre.y - box.half.y; y < box.centre.y + box.half.y; y += 1.0f) {
      for (float x = box.centre.x - box.half.x; x < box.centre.x + box.half.x; x += 1.0f) {
        const Rgb a = frame.AtFromMiddle(x, y);
        const Rgb b = other.AtFromMiddle(x, y);
        n += std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24 ? 1 : 0;
      }
    }
    return n;
  }
  // With the texts shown and then hidden under the top screen: no pixel of the box may differ.
  void ExpectTextsUnder(const MiddleBox& box, const char* picture) {
    ShowTexts();
    frame.SavePng(picture);
    const CapturedFrame shown = frame;
    SetTextsShown(false);
    RunFrames(3);
    EXPECT_EQ(ChangedIn(shown, box), 0) << box.what;
  }

  IntrusivePtr<GameScreen> screen;
  IntrusivePtr<VisualUnit> visual;
  std::vector<IntrusivePtr<VisualUnit>> neighbours;
};

TEST_F(GameScreenTextsGl, BubblesAndTheBannerLieUnderTheMenuItsOptionsAndTheEndTurnQuestion) {
  QLX_REQUIRE_DISPLAY();
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  {
    // Without a screen above, the texts show in each box: the checks below would see them there.
    ShowTexts();
    frame.SavePng("battle_texts_shown");
    const CapturedFrame shown = frame;
    SetTextsShown(false);
    RunFrames(3);
    for (const MiddleBox& box : {kMenuFrame, kQuestionFrame, kOptionsScreen})
      EXPECT_GT(ChangedIn(shown, box), 500) << box.what;

    GUIManager& manager = GUIManager::Instance();
    auto menu = MakeIntrusive<GameMenuScreen>();
    manager.PushScreen(menu, 0, true);
    ExpectTextsUnder(kMenuFrame, "battle_texts_menu");

    const IntrusivePtr<GUIComponent> options = menu->GetRoot()->FindComponent("optionsbutton", true);
    ASSERT_TRUE(options);
    options->FireClick(true);
    menu = nullptr;
    // The menu fades out in 200 ms.
    clock->Advance(300);
    RunFrames(3);
    ASSERT_TRUE(manager.GetTopScreen());
    EXPECT_EQ(manager.GetTopScreen()->GetName(), "OptionsScreen");
    EXPECT_FALSE(manager.FindScreen("GameMenuScreen"));
    ExpectTextsUnder(kOptionsScreen, "battle_texts_options");
    manager.PopScreen(nullptr);
    RunFrames(1);

    ASSERT_TRUE(screen->hud.endTurnButton);
    screen->hud.endTurnButton->FireClick(true);
    RunFrames(1);
    ASSERT_TRUE(manager.GetTopScreen());
    EXPECT_EQ(manager.GetTopScreen()->GetName(), "confirmscreen");
    ExpectTextsUnder(kQuestionFrame, "battle_texts_end_question");
  }
  EndBattle();
}

// A unit's bubble stands centred above the unit's health bar, off its head; once the view leaves the unit
// beyond the window's left edge, the bubble is drawn nowhere (not pinned at the edge over empty ground).
TEST_F(GameScreenTextsGl, AUnitsBubbleStandsAboveItsHealthBarAndHidesOnceTheUnitLeavesTheWindow) {
  QLX_REQUIRE_DISPLAY();
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  {
    BattleMapView::Instance().ShowSpeechBubble(CellPoint(-1, -1), u"");
    clock->Advance(400);
    RunFrames(3);
    const Vector2f window(static_cast<float>(frame.width), static_cast<float>(frame.height));
    const Vector3f unit = *visual->GetRoot()->GetWorldPosition();
    const std::optional<TextBox> box = KeepBubbleInside(*visual->GetHintBubble(), window);
    ASSERT_TRUE(box.has_value());
    // The health bar (24 × 2 in a frame of 1) lies 75 to 77 pixels above the unit's point.
    EXPECT_LE(box->max.y, unit.y - 78.0f);
    EXPECT_NEAR((box->min.x + box->max.x) / 2.0f, unit.x, 1.0f);
    frame.SavePng("battle_texts_unit_bubble");

    // The band along the left edge where a pinned bubble would stand, level with the unit's bubble.
    const MiddleBox leftEdge{
        "the window's left edge", {-window.x / 2.0f + 120.0f, unit.y - 100.0f}, {116.0f, 40.0f}};
    const auto lit = [this](const MiddleBox& band) {
      int32_t n = 0;
      for (float y = band.centre.y - band.half.y; y < band.centre.y + band.half.y; y += 1.0f) {
        for (float x = band.centre.x - band.half.x; x < band.centre.x + band.half.x; x += 1.0f) {
          const Rgb c = frame.AtFromMiddle(x, y);
          n += c.r > 60 || c.g > 60 || c.b > 60 ? 1 : 0;
        }
      }
      return n;
    };
    BattleMapView::Instance().SetViewOffset(Vector2f(-3000.0f, 0.0f));
    RunFrames(3);
    frame.SavePng("battle_texts_unit_left");
    EXPECT_FALSE(KeepBubbleInside(*visual->GetHintBubble(), window).has_value());
    EXPECT_EQ(lit(leftEdge), 0) << leftEdge.what;
  }
  EndBattle();
}

// The speech bubble over cell (10, 10) keeps off the health bar and head of a unit standing right above that
// cell (at (11, 9), window point (30, -30)), whose bar lies where the bubble would stand: it moves up past it
// and still stands over its own point. The hint bubble of the unit at (8, 12) stays above its own bar.
TEST_F(GameScreenTextsGl, ASpeechBubbleKeepsOffTheHealthBarOfAUnitNearItsPoint) {
  QLX_REQUIRE_DISPLAY();
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  ASSERT_NO_FATAL_FAILURE(StartBattle({CellPoint(11, 9)}));
  {
    clock->Advance(400);
    RunFrames(3);
    frame.SavePng("battle_texts_bubble_near_unit");

    // Where a node and its children are drawn, from the window's middle.
    const auto drawn = [](const SceneNode& node) {
      Vector2f min;
      Vector2f max;
      node.GetBounds(min, max, true, true);
      const Vector3f& at = *node.GetWorldPosition();
      return TextBox{Vector2f(at.x, at.y) + min, Vector2f(at.x, at.y) + max};
    };
    ASSERT_EQ(neighbours.size(), 1u);
    const TextBox bar = drawn(*neighbours[0]->GetHealthHolder());
    // The bar (24 × 2 in a frame of 1) lies 75 to 77 pixels above the neighbour's point.
    EXPECT_NEAR(bar.min.y, -107.0f, 1.0f);
    EXPECT_NEAR(bar.max.x - bar.min.x, 26.0f, 1.0f);
    const IntrusivePtr<SceneNode>& holder = BattleMapView::Instance().GetBubble();
    ASSERT_TRUE(holder);
    const TextBox bubble = drawn(*holder);
    ASSERT_GT(bubble.max.x, bubble.min.x);
    EXPECT_FALSE(BoxesOverlap(bubble, bar))
        << "bubble " << bubble.min.x << "," << bubble.min.y << " .. " << bubble.max.x << "," << bubble.max.y;
    EXPECT_LE(bubble.max.y, bar.min.y);
    EXPECT_NEAR((bubble.min.x + bubble.max.x) / 2.0f, 30.0f, 1.0f);
    const TextBox hint = drawn(*visual->GetHintBubble());
    EXPECT_LE(hint.max.y, -23.0f);
    EXPECT_NEAR((hint.min.x + hint.max.x) / 2.0f, 30.0f, 1.0f);
  }
  EndBattle();
}

// Each line of the player list stands on its black outline: no pixel of the own line's green glyphs (on the
// turn line's light bar) touches the bar or the plate, and the line of the player whose units all fell is
// dark on the plate, which ends below the last line. The cinema's dots show only while it is enabled, on the
// other side's turn.
TEST_F(GameScreenTextsGl, PlayerListLinesStandOnTheirOutlineAndTheCinemaShowsOnTheOtherSidesTurn) {
  QLX_REQUIRE_DISPLAY();
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  {
    BattleSession::Instance().turnManager->FindPlayer(kOwn)->colour = 0;
    SetTextsShown(false);
    screen->UpdatePlayerList();
    screen->SetTurnState(true);
    RunFrames(3);
    frame.SavePng("battle_texts_player_list");
    // The plate (260 wide) ends 100 pixels left of the window's right edge, its top 70 below the window's,
    // its lines 20 pixels high from its top; the cinema's line (80 × 20) 40 below the window's top, 256 right
    // of its middle, under the turn timer.
    const float right = static_cast<float>(frame.width) / 2.0f;
    const float top = -static_cast<float>(frame.height) / 2.0f;
    const MiddleBox ownLine{"the own line", {right - 230.0f, top + 80.0f}, {129.0f, 9.0f}};
    const MiddleBox fallenLine{"the fallen player's line", {right - 230.0f, top + 100.0f}, {129.0f, 9.0f}};
    const MiddleBox cinema{"the cinema label", {256.0f, top + 40.0f}, {40.0f, 10.0f}};
    const auto count = [](const MiddleBox& box, const auto& test) {
      int32_t n = 0;
      for (float y = box.centre.y - box.half.y; y < box.centre.y + box.half.y; y += 1.0f) {
        for (float x = box.centre.x - box.half.x; x < box.centre.x + box.half.x; x += 1.0f) n += test(x, y);
      }
      return n;
    };
    const auto green = [this](float x, float y) { return IsNear(frame.AtFromMiddle(x, y), 0x00FF00u, 8); };
    // Where a green pixel lies, none of its four neighbours is the bar's or the plate's grey.
    const auto touching = [this, &green](float x, float y) {
      if (!green(x, y)) return 0;
      int32_t touches = 0;
      for (const Vector2f step :
           {Vector2f(1.0f, 0.0f), Vector2f(-1.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(0.0f, -1.0f)}) {
        const Rgb next = frame.AtFromMiddle(x + step.x, y + step.y);
        touches += IsNear(next, 0xDDDDDDu, 12) || IsNear(next, 0xC0C0C0u, 12) ? 1 : 0;
      }
      return touches;
    };
    EXPECT_GT(count(ownLine, green), 200) << "the own line's letters";
    EXPECT_EQ(count(ownLine, touching), 0);
    const auto dark = [this](float x, float y) {
      const Rgb c = frame.AtFromMiddle(x, y);
      return c.r < 64 && c.g < 64 && c.b < 64 ? 1 : 0;
    };
    EXPECT_GT(count(fallenLine, dark), 200) << "the fallen player's letters";
    // The plate holds the two lines (and 4 pixels below them), no empty rows.
    const MiddleBox belowLines{"below the lines", {right - 130.0f, top + 150.0f}, {120.0f, 30.0f}};
    const auto plate = [this](float x, float y) {
      return IsNear(frame.AtFromMiddle(x, y), 0xC0C0C0u, 4) ? 1 : 0;
    };
    EXPECT_GT(count(fallenLine, plate), 200) << "the plate under the fallen line";
    EXPECT_EQ(count(belowLines, plate), 0) << "the plate below the lines";

    const auto light = [this](float x, float y) {
      const Rgb c = frame.AtFromMiddle(x, y);
      return c.r > 160 && c.g > 160 && c.b > 160 ? 1 : 0;
    };
    EXPECT_EQ(count(cinema, light), 0) << "the own turn";
    screen->SetTurnState(false);
    RunFrames(3);
    frame.SavePng("battle_texts_cinema");
    EXPECT_GT(count(cinema, light), 3) << "the other side's turn";
  }
  EndBattle();
}

// At a turn's start the view centres the selected unit in the window's middle, where the banner stands:
// the banner moves off the unit's figure and health bar.
TEST_F(GameScreenTextsGl, TheTurnBannerKeepsOffTheSelectedUnit) {
  QLX_REQUIRE_DISPLAY();
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  ASSERT_NO_FATAL_FAILURE(StartBattle());
  {
    BattleMapView::Instance().ShowSpeechBubble(CellPoint(-1, -1), u"");
    visual->ShowHintBubble(nullptr);
    BattleSession::Instance().selectedUnitId = 7701;
    screen->ShowBanner(u"Your turn!", 0);
    clock->Advance(400);
    RunFrames(3);
    frame.SavePng("battle_banner_off_the_unit");
    ASSERT_TRUE(screen->banner);
    Vector2f min;
    Vector2f max;
    visual->GetFaceNode()->GetBounds(min, max, true, true);
    const Vector3f at = *visual->GetFaceNode()->GetWorldPosition();
    const Vector2f unitMin = Vector2f(at.x, at.y) + min;
    const Vector2f unitMax = Vector2f(at.x, at.y) + max;
    const Vector2f half = screen->bannerSize * 0.5f;
    // The figure crosses the band the banner takes in the middle.
    ASSERT_LT(unitMin.y, half.y);
    ASSERT_GT(unitMax.y, -half.y);
    ASSERT_LT(unitMin.x, half.x);
    ASSERT_GT(unitMax.x, -half.x);
    const float y = screen->banner->GetPosition()->y;
    EXPECT_TRUE(y + half.y <= unitMin.y || y - half.y >= unitMax.y)
        << y << " " << unitMin.y << ".." << unitMax.y;
  }
  EndBattle();
}

}  // namespace
}  // namespace qlx::test::game_screen_texts_gl_test
