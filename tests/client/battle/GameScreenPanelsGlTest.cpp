#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/GameScreen.h"
#include "client/battle/VisualMap.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/registry/ColorManager.h"
#include "engine/scene/registry/IconManager.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/Stuff.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"
#include "tests/support/Display.h"
#include "tests/support/TokenLocalizer.h"
#include "tests/support/gui/GuiGlFixture.h"

namespace qlx::test::game_screen_panels_gl_test {
namespace {

// The action-point icons are plain blocks of these colours (data/-gui/icons.xml).
constexpr uint32_t kCommon = 0xE0A020;
constexpr uint32_t kCommonLit = 0xFFFF40;
constexpr uint32_t kMove = 0x3080E0;
constexpr uint32_t kMoveLit = 0xA0E0FF;
// Team colour 0, the own player's.
constexpr uint32_t kTeamGreen = 0x00FF00;
constexpr int64_t kOwn = 77;
constexpr int64_t kOther = 88;
constexpr uint16_t kMedikit = 20001;
constexpr uint16_t kRifle = 50001;

IntrusivePtr<PlayerItem> PanelsGlPlayer(int64_t id, const std::string& nick, int8_t team, int8_t colour) {
  auto record = MakeIntrusive<Player>(0, nick);
  record->id = id;
  auto item = MakeIntrusive<PlayerItem>(record);
  item->team = team;
  item->colour = colour;
  item->timeLeft = 60000;
  return item;
}

// The battle screen of the real program on the real scene graph over a hand-built battle: the own unit
// 7701 with 3 common and 2 move points and the rifle in hand, the other player's 8801.
class GameScreenPanelsGl : public GuiGlFixture {
 protected:
  int32_t Count(uint32_t rgb) const {
    int32_t n = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
      for (int32_t x = 0; x < frame.width; ++x) n += IsNear(frame.At(x, y), rgb, 3) ? 1 : 0;
    }
    return n;
  }
  void BuildBattle() {
    GameClient& client = GameClient::Instance();
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwn;
    player->unitIds = {7701, 0, 0};
    client.SetPlayer(player);
    auto record = MakeIntrusive<Unit>(7701, kOwn);
    container = MakeIntrusive<GameContainer>(kOwn, 10);
    // The rifle in hand: a unit without a weapon gets no toolbar.
    auto rifle = MakeIntrusive<StuffWeapon>();
    rifle->SetPrototype(kRifle);
    rifle->id = 77011;
    container->Add(IntrusivePtr<Stuff>(rifle.get()));
    record->slotStuffIds[1] = rifle->id;
    client.SetTeamUnit(0, record);
    client.SetUnitContainer(0, container);
    own = PanelsGlPlayer(kOwn, "Alpha1", 1, 0);
    other = PanelsGlPlayer(kOther, "Enemy9", 2, 1);
    unit = MakeIntrusive<GameUnit>();
    unit->SetUnit(record);
    unit->SetTeam(1);
    unit->SetContainer(container);
    unit->SetRelation(0);
    unit->DropVisual();
    unit->GetState().hitPoints = 80;
    unit->GetState().commonActionPoints = 3;
    unit->GetState().moveActionPoints = 2;
    auto enemy = MakeIntrusive<GameUnit>();
    enemy->SetUnit(MakeIntrusive<Unit>(8801, kOther));
    enemy->SetTeam(2);
    enemy->SetContainer(MakeIntrusive<GameContainer>());
    enemy->SetRelation(2);
    enemy->DropVisual();
    enemy->GetState().hitPoints = 100;
    BattleSession& session = BattleSession::Instance();
    session.battleRunning = true;
    session.gameParams.gameType = 1;
    session.turnManager = MakeIntrusive<GameTurnManager>(GameTurnManager::PlayerList{own, other});
    session.unitManager = MakeIntrusive<GameUnitManager>(std::vector<IntrusivePtr<GameUnit>>{unit, enemy});
    session.ownTeam = 1;
    session.turnPlayerId = kOwn;
    session.selectedUnitId = 7701;
    session.visualMap = MakeIntrusive<VisualMap>(MakeIntrusive<Map>(int16_t(20), int16_t(20)));
    BattleMapView::Instance().Init(20, 20, nullptr);
  }

  // The real graph at 1024 × 768 with the GUI styles, a block font in every slot, the icons and colours;
  // the pointer rests at the point. Call through ASSERT_NO_FATAL_FAILURE.
  void StartBattleGui(Vector2f mouse) {
    ASSERT_NO_FATAL_FAILURE(StartGui({.mouse = mouse, .fonts = 3}));
    ASSERT_TRUE(IconManager::Instance().Load("/-gui/icons.xml"));
    ASSERT_TRUE(ColorManager::Instance().Load("/-gui/colors.xml"));
    ASSERT_TRUE(ColorManager::Instance().SelectColorSet("default"));
  }
  // Ends the battle, the player's state and the graph.
  static void EndBattle() {
    BattleSession::Instance().Reset();
    BattleSession::Instance().visualMap = nullptr;
    BattlePortRegistry::Set(nullptr);
    GameClient::Instance().ResetPlayerState();
    Singleton<BattleMapView>::Destroy();
    StopGui();
  }
  // Pixels of the box (centre and half sizes from the window's middle) that differ from the same pixel
  // of the other frame by more than 24 in some channel.
  int32_t ChangedIn(const CapturedFrame& other, Vector2f centre, Vector2f half) const {
    int32_t n = 0;
    for (float y = centre.y - half.y; y < centre.y + half.y; y += 1.0f) {
      for (float x = centre.x - half.x; x < centre.x + half.x; x += 1.0f) {
        const Rgb a = frame.AtFromMiddle(x, y);
        const Rgb b = other.AtFromMiddle(x, y);
        n += std::abs(a.r - b.r) > 24 || std::abs(a.g - b.g) > 24 || std::abs(a.b - b.b) > 24 ? 1 : 0;
      }
    }
    return n;
  }

  IntrusivePtr<PlayerItem> own;
  IntrusivePtr<PlayerItem> other;
  IntrusivePtr<GameUnit> unit;
  IntrusivePtr<GameContainer> container;
};

TEST_F(GameScreenPanelsGl, ActionPointIconsToolbarButtonAndPlayerLineDraw) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartBattleGui(Vector2f(1000.0f, 10.0f)));
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
  BuildBattle();
  {
    BattleSession& session = BattleSession::Instance();
    GUIManager& manager = GUIManager::Instance();
    session.gameScreen = MakeIntrusive<GameScreen>();
    manager.PushScreen(session.gameScreen, 0, true);
    GameScreen& screen = *session.gameScreen;
    screen.SetCurrentUnit(unit);
    RunFrames(3);
    frame.SavePng("panels_points_plain");
    // Three common and two move icons of 10 × 14 each, nothing lit.
    const int32_t common = Count(kCommon);
    const int32_t move = Count(kMove);
    EXPECT_GT(move, 100);
    EXPECT_NEAR(static_cast<double>(common) / move, 1.5, 0.2) << common << " " << move;
    EXPECT_EQ(Count(kCommonLit), 0);
    EXPECT_EQ(Count(kMoveLit), 0);

    // A cost of 4 in mode 1 lights the two move points first, then two common points.
    screen.ShowActionPoints(unit, 1, 4);
    RunFrames(3);
    frame.SavePng("panels_points_cost");
    EXPECT_NEAR(static_cast<double>(Count(kCommon)) / move, 0.5, 0.1) << Count(kCommon);
    EXPECT_NEAR(static_cast<double>(Count(kCommonLit)) / move, 1.0, 0.15) << Count(kCommonLit);
    EXPECT_NEAR(static_cast<double>(Count(kMoveLit)) / move, 1.0, 0.15) << Count(kMoveLit);
    EXPECT_EQ(Count(kMove), 0);

    // A medikit gives the first toolbar button; its picture draws inside the button.
    const IntrusivePtr<GUIComponent> button = screen.GetRoot()->FindComponent("toolbarbutton0", true);
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->IsVisible());
    // The same screen without the medikit, the points shown plainly again.
    screen.SetCurrentUnit(unit);
    RunFrames(3);
    const CapturedFrame without = frame;
    auto medikit = MakeIntrusive<Stuff>();
    medikit->SetPrototype(kMedikit);
    medikit->id = 9021;
    medikit->count = 2;
    container->Add(medikit);
    screen.SetCurrentUnit(unit);
    ASSERT_TRUE(button->IsVisible());
    RunFrames(3);
    frame.SavePng("panels_toolbar_medikit");
    int32_t changed = 0;
    for (int32_t y = 0; y < frame.height; ++y) {
      for (int32_t x = 0; x < frame.width; ++x) {
        const Rgb a = frame.At(x, y);
        const Rgb b = without.At(x, y);
        changed += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
      }
    }
    EXPECT_GT(changed, 200);

    // The own line of the player list is drawn in team colour 0; once the player is dead, dark.
    screen.UpdatePlayerList();
    RunFrames(3);
    frame.SavePng("panels_player_list");
    ASSERT_FALSE(screen.playerLines.empty());
    ASSERT_NE(screen.playerLines[0].find(u"#{!0xFF00FF00} Alpha1"), std::u16string::npos)
        << WideToUtf8(screen.playerLines[0]);
    const int32_t alive = Count(kTeamGreen);
    EXPECT_GT(alive, 50);
    unit->GetState().hitPoints = 0;
    screen.UpdatePlayerList();
    RunFrames(3);
    frame.SavePng("panels_player_list_dead");
    EXPECT_LT(Count(kTeamGreen), alive - 50);
    manager.PopAllScreens();
    RunFrames(1);
    session.gameScreen = nullptr;
  }
  EndBattle();
}

// Relative luminance contrast of two drawn colours, (L1 + 0.05) / (L2 + 0.05).
double Contrast(const Rgb& a, const Rgb& b) {
  const auto channel = [](int32_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const auto luminance = [&](const Rgb& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Differs(const Rgb& a, const Rgb& b, int32_t by) {
  return std::abs(a.r - b.r) > by || std::abs(a.g - b.g) > by || std::abs(a.b - b.b) > by;
}

// Every team colour, the fallen player's and the own line on the own turn's light bar read on the list:
// the first glyph of the nick (the sample font draws solid blocks 10 pixels high) shows at its own height,
// not grown by an outline of its own colour, and against what lies right around it (its outline, or the
// plate) with a contrast of 3:1 or more.
TEST_F(GameScreenPanelsGl, EveryTeamFallenAndTurnColourReadsOnThePlayerList) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartBattleGui(Vector2f(1000.0f, 700.0f)));
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
  BuildBattle();
  {
    BattleSession& session = BattleSession::Instance();
    GUIManager& manager = GUIManager::Instance();
    session.gameScreen = MakeIntrusive<GameScreen>();
    manager.PushScreen(session.gameScreen, 0, true);
    GameScreen& screen = *session.gameScreen;
    const IntrusivePtr<GUIComponent> root = screen.GetRoot()->FindComponent("playerlistroot", true);
    ASSERT_TRUE(root);
    const Vector3f middle = root->GetWorldPosition();
    ASSERT_TRUE(screen.hud.playerList);
    const float half = screen.hud.playerList->GetWidth() / 2.0f;
    struct Case {
      std::string what;
      int32_t line;  // 0 the own line, 1 the other's
      int8_t colour;
      bool fallen;
      int64_t turn;
    };
    std::vector<Case> cases;
    for (int8_t colour = 0; colour < 14; ++colour)
      cases.push_back({"team colour " + std::to_string(colour), 1, colour, false, kOwn});
    cases.push_back({"fallen", 1, 1, true, kOwn});
    cases.push_back({"fallen on the other's turn", 1, 1, true, kOther});
    cases.push_back({"own turn, dark blue", 0, 12, false, kOwn});
    cases.push_back({"own turn, green", 0, 0, false, kOwn});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      IntrusivePtr<PlayerItem>& player = c.line == 0 ? own : other;
      player->colour = c.colour;
      const IntrusivePtr<GameUnit> figure = session.unitManager->FindActiveUnit(c.line == 0 ? 7701 : 8801);
      ASSERT_TRUE(figure);
      figure->GetState().hitPoints = c.fallen ? 0 : 100;
      session.turnPlayerId = c.turn;
      screen.UpdatePlayerList();
      RunFrames(3);
      // Lines of 20 pixels from the top of the list, 120 pixels high and centred on its root.
      const float y = middle.y - 60.0f + 20.0f * static_cast<float>(c.line) + 10.0f;
      const float left = middle.x - half;
      const Rgb plate = frame.AtFromMiddle(middle.x + half - 4.0f, y);
      float x = left + 2.0f;
      // The own line starts with the friend icon: its nick comes after the first gap of plate.
      if (c.line == 0) {
        while (x < left + 80.0f && !Differs(frame.AtFromMiddle(x, y), plate, 24)) x += 1.0f;
        while (x < left + 80.0f && Differs(frame.AtFromMiddle(x, y), plate, 24)) x += 1.0f;
      }
      while (x < left + 150.0f && !Differs(frame.AtFromMiddle(x, y), plate, 24)) x += 1.0f;
      ASSERT_LT(x, left + 150.0f) << "no nick drawn";
      // Inside the first glyph, past an outline of one pixel.
      const float gx = x + 4.0f;
      const Rgb core = frame.AtFromMiddle(gx, y);
      float top = y;
      while (top > y - 14.0f && !Differs(frame.AtFromMiddle(gx, top - 1.0f), core, 24)) top -= 1.0f;
      float bottom = y;
      while (bottom < y + 14.0f && !Differs(frame.AtFromMiddle(gx, bottom + 1.0f), core, 24)) bottom += 1.0f;
      EXPECT_EQ(bottom - top + 1.0f, 10.0f) << "the glyph's colour runs " << top << ".." << bottom;
      const Rgb beside = frame.AtFromMiddle(gx, top - 1.0f);
      EXPECT_GE(Contrast(core, beside), 3.0) << "glyph " << core.r << "," << core.g << "," << core.b
                                             << " beside " << beside.r << "," << beside.g << "," << beside.b;
    }
    frame.SavePng("panels_player_list_colours");
    own->colour = 0;
    other->colour = 1;
    manager.PopAllScreens();
    RunFrames(1);
    session.gameScreen = nullptr;
  }
  EndBattle();
}

// A line longer than the list (a disconnected player with a long nick and a team mark) has its nick cut and
// keeps its mark inside the plate: the plate's last pixels on its row show only the plate.
TEST_F(GameScreenPanelsGl, ALongPlayerLineStaysInsideThePlate) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartBattleGui(Vector2f(1000.0f, 700.0f)));
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
  BuildBattle();
  {
    BattleSession& session = BattleSession::Instance();
    GUIManager& manager = GUIManager::Instance();
    session.gameScreen = MakeIntrusive<GameScreen>();
    manager.PushScreen(session.gameScreen, 0, true);
    GameScreen& screen = *session.gameScreen;
    other->player->nick = "Enemy9Enemy9Enemy9Enemy9Enemy9Enemy9";
    other->status = 2;
    session.turnPlayerId = kOther;
    screen.UpdatePlayerList();
    RunFrames(3);
    frame.SavePng("panels_player_list_long");
    ASSERT_EQ(screen.playerLines.size(), 2u);
    const std::u16string& line = screen.playerLines[1];
    EXPECT_EQ(line.rfind(u"(disconnected) ", 0), 0u) << WideToUtf8(line);
    EXPECT_NE(line.find(u"... [1]"), std::u16string::npos) << WideToUtf8(line);
    EXPECT_NE(line.find(u"#{teamcolor}"), std::u16string::npos) << WideToUtf8(line);
    const IntrusivePtr<GUIComponent> root = screen.GetRoot()->FindComponent("playerlistroot", true);
    ASSERT_TRUE(root);
    const Vector3f middle = root->GetWorldPosition();
    const float right = middle.x + screen.hud.playerList->GetWidth() / 2.0f;
    // The plate's colour in its margin below the lines (the plate ends 4 below the second line), then the
    // last four columns of the second line's row.
    const Rgb plate = frame.AtFromMiddle(right - 4.0f, middle.y - 18.0f);
    int32_t drawn = 0;
    for (float y = middle.y - 40.0f + 2.0f; y < middle.y - 20.0f - 2.0f; y += 1.0f) {
      for (float x = right - 4.0f; x < right; x += 1.0f)
        drawn += Differs(frame.AtFromMiddle(x, y), plate, 24) ? 1 : 0;
    }
    EXPECT_EQ(drawn, 0);
    other->player->nick = "Enemy9";
    other->status = 0;
    manager.PopAllScreens();
    RunFrames(1);
    session.gameScreen = nullptr;
  }
  EndBattle();
}

// The battle screen lies above every layer of the map: over the map's black frame and over its fog the
// end-turn button, the mini map and the player list still draw.
TEST_F(GameScreenPanelsGl, TheEndTurnButtonMiniMapAndPlayerListDrawOverTheFrameAndTheFog) {
  QLX_REQUIRE_DISPLAY();
  ASSERT_NO_FATAL_FAILURE(StartBattleGui(Vector2f(0.0f, 0.0f)));
  const ScopedTokenLocalizer texts(std::map<std::u16string, std::u16string>{});
  BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
  BuildBattle();
  {
    BattleSession& session = BattleSession::Instance();
    // A grey ground under the map; no cell is seen, so the fog darkens the whole map.
    auto ground = MakeIntrusive<SceneNode>();
    VisualProperties groundLooks(6000.0f, 6000.0f, -1.0f, -1.0f);
    groundLooks.SetColor(0xFF808080u);
    ground->SetVisualProperties(groundLooks);
    BattleMapView& view = BattleMapView::Instance();
    view.Init(20, 20, ground);
    // Water everywhere, which the mini map draws in translucent cyan.
    auto map = MakeIntrusive<Map>(int16_t(20), int16_t(20));
    map->GetGround().Fill(6);
    session.visualMap = MakeIntrusive<VisualMap>(map);
    session.RebuildFog(false);
    ASSERT_TRUE(session.fogNode);
    GUIManager& manager = GUIManager::Instance();
    // Two views: the map's middle under the fog, and (−30, 10), far inside the frame's black band.
    for (const CellPoint middle : {CellPoint(10, 10), CellPoint(-30, 10)}) {
      SCOPED_TRACE(std::to_string(middle.x) + "," + std::to_string(middle.y));
      view.SetViewOffset(Vector2f(0.0f, 0.0f) - view.CellToScreen(middle, false));
      RunFrames(3);
      const CapturedFrame beneath = frame;
      beneath.SavePng(middle.x < 0 ? "panels_beneath_frame" : "panels_beneath_fog");
      session.gameScreen = MakeIntrusive<GameScreen>();
      manager.PushScreen(session.gameScreen, 0, true);
      GameScreen& screen = *session.gameScreen;
      screen.SetCurrentUnit(unit);
      screen.UpdatePlayerList();
      // The mini map comes with the first update 20 ms on.
      clock->Advance(100);
      RunFrames(5);
      frame.SavePng(middle.x < 0 ? "panels_over_frame" : "panels_over_fog");
      ASSERT_TRUE(screen.hud.minimapNode);
      ASSERT_TRUE(screen.hud.endTurnButton);
      const Vector3f end = screen.hud.endTurnButton->GetWorldPosition();
      // The 90 × 40 end-turn button around its position, the 120-pixel mini map around its origin, the
      // first line of the 200 × 120 player list, which is centred on its root.
      EXPECT_GT(ChangedIn(beneath, Vector2f(end.x, end.y), Vector2f(40.0f, 16.0f)), 400);
      EXPECT_GT(ChangedIn(beneath, Vector2f(screen.minimapOrigin.x, screen.minimapOrigin.y),
                          Vector2f(30.0f, 30.0f)),
                1500);
      const IntrusivePtr<GUIComponent> list = screen.GetRoot()->FindComponent("playerlistroot", true);
      ASSERT_TRUE(list);
      const Vector3f line = list->GetWorldPosition();
      EXPECT_GT(ChangedIn(beneath, Vector2f(line.x, line.y - 50.0f), Vector2f(90.0f, 8.0f)), 100);
      manager.PopAllScreens();
      RunFrames(1);
      session.gameScreen = nullptr;
    }
  }
  EndBattle();
}

}  // namespace
}  // namespace qlx::test::game_screen_panels_gl_test
