#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleMapViewPort.h"
#include "client/battle/BattleSession.h"
#include "client/battle/BattleSessionPort.h"
#include "client/battle/GameScreen.h"
#include "client/battle/HoverPreviews.h"
#include "client/battle/MarkManager.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/battle/BattleViewPort.h"
#include "game/battle/GameTrap.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapItem.h"
#include "game/battle/MapObjectProto.h"
#include "game/battle/Matrix.h"
#include "game/battle/RouteManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/GameContainer.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/StuffWeapon.h"
#include "game/model/Unit.h"
#include "tests/client/battle/FaceFixture.h"
#include "tests/client/net/FakeScreens.h"
#include "tests/client/net/SignInFixture.h"
#include "tools/testpeer/BattleStartBody.h"
#include "tools/testpeer/Roster.h"

namespace qlx::test {

// Records what the cursor hover hands on: "ShowRoutePreview(<points>)", "ShowShotZones(<unit id>, x,y)"
// (unit id 0 and no weapon for a clearing call: "ShowShotZones(clear)"), "UpdateCursorHint".
class RecordingHoverPreviews : public HoverPreviews {
 public:
  void ShowRoutePreview(int32_t points) override {
    calls.push_back("ShowRoutePreview(" + std::to_string(points) + ")");
  }
  void ShowShotZones(const IntrusivePtr<GameUnit>& shooter, CellPoint target,
                     const IntrusivePtr<Stuff>& weapon, bool) override {
    if (!shooter || !weapon) {
      calls.push_back("ShowShotZones(clear)");
      return;
    }
    calls.push_back("ShowShotZones(" + std::to_string(shooter->GetUnitId()) + ", " +
                    std::to_string(target.x) + "," + std::to_string(target.y) + ")");
  }
  void UpdateCursorHint() override { calls.push_back("UpdateCursorHint"); }

  std::vector<std::string> calls;
};

// A running battle for the battle session's operations, built one of two ways:
// - Started: a battle start body of the test peer (player 77 "Alpha1", team 1, against 88 "Enemy9",
//   team 2, on setting 1 with seed 12345 unless the roster says otherwise) through BattleSession::Start.
// - Drawn: hand-built managers on a map drawn as text, one character a cell:
//     '.' free ground, '#' a wall (an obstacle, blocked in the passability matrix),
//     'c' checkpoint ground (ground kind 6), '~' free ground the own side does not see.
//   Every cell but '~' is seen. Units and traps come from their lists; the turn is the own player's.
// Either way the signed-in player is 77 "Alpha1" with the team units 7701..7703, the real battle port and
// view port are registered, popups go to a recording screen port, and the battle log goes to a test folder.
// Clocks: Step(ms) moves system and game timers; PauseGame/ResumeGame hold the game timer alone.
class BattleFixture : public FaceFixture {
 protected:
  static constexpr int64_t kOwnPlayer = 77;
  static constexpr int64_t kEnemyPlayer = 88;
  static constexpr int8_t kOwnTeam = 1;
  static constexpr int8_t kEnemyTeam = 2;
  static constexpr int32_t kCheckpointGround = 6;

  // A unit of a drawn battle; the owner's team decides its relation (own player 0, same team 1, else 2).
  struct UnitSpec {
    int64_t id = 0;
    int64_t owner = kOwnPlayer;
    CellPoint cell{-1, -1};
    int8_t movePoints = 3;
    int8_t commonPoints = 5;
    int16_t hitPoints = 100;
    bool visual = true;
    // The prototype of the weapon in slot 1 (item id unit id × 10 + 1); 0: unarmed.
    uint16_t weaponProto = 0;
  };
  // Sample trap prototypes: a mine (armed: it has a weapon) and a sensor (not armed).
  static constexpr uint16_t kMineProto = 60201;
  static constexpr uint16_t kSensorProto = 60202;
  // A known trap of a drawn battle.
  struct TrapSpec {
    int64_t id = 0;
    int16_t team = kEnemyTeam;
    CellPoint cell{-1, -1};
    uint16_t prototypeId = kMineProto;
  };
  // A player of a drawn battle besides the own player and the enemy.
  struct PlayerSpec {
    int64_t id = 0;
    std::string nick;
    int8_t team = 0;
    int8_t colour = 0;
  };

  void SetUp() override {
    FaceFixture::SetUp();
    storage = UseTestStorageFolder();
    BattleViewRegistry::Set(std::make_shared<qlx::BattleMapViewPort>());
    BattlePortRegistry::Set(std::make_shared<BattleSessionPort>());
    screens = FakeScreens::Install();
    GameClient& client = GameClient::Instance();
    auto player = MakeIntrusive<Player>(0, "Alpha1");
    player->id = kOwnPlayer;
    player->unitIds = {7701, 7702, 7703};
    player->statistics[0] = 500;
    client.SetPlayer(player);
    for (int32_t slot = 0; slot < 3; ++slot) {
      client.SetTeamUnit(slot, MakeIntrusive<Unit>(7701 + slot, kOwnPlayer));
      client.SetUnitContainer(slot, MakeIntrusive<GameContainer>(kOwnPlayer, 10));
    }
    client.SetPaused(true);
  }

  void TearDown() override {
    if (GUIManager* manager = GUIManager::Peek()) manager->PopAllScreens();
    BattleSession::Instance().Reset();
    BattleSession::Instance().visualMap = nullptr;
    BattleSession::Instance().visibilityMatrix = nullptr;
    BattleSession::Instance().routeFinder = nullptr;
    BattleSession::Instance().selectNode = nullptr;
    BattleSession::Instance().actionMode = 0;
    BattleSession::Instance().actionItemProto = 0;
    BattleSession::Instance().hoverCell = CellPoint(-1, -1);
    BattleSession::Instance().opticViewZones.clear();
    BattleSession::Instance().pendingAction = nullptr;
    BattleSession::Instance().gameParams = GameParams();
    BattleSession::Instance().hoverPreviews = nullptr;
    BattlePortRegistry::Set(nullptr);
    BattleViewRegistry::Set(nullptr);
    GameClient::Instance().ResetPlayerState();
    FaceFixture::TearDown();
  }

  static BattleSession& Session() { return BattleSession::Instance(); }

  // The default roster of the test peer with the own player's three units 7701..7703 and the enemy's 8801.
  static testpeer::Roster ThreeUnitRoster() {
    testpeer::Roster roster = testpeer::Roster::Default();
    roster.players[0].unitIds = {7701, 7702, 7703};
    roster.units = {{7701, kOwnPlayer, "Ash"}, {7702, kOwnPlayer, "Birch"}, {7703, kOwnPlayer, "Cedar"}};
    roster.units.push_back({8801, kEnemyPlayer, "Elm"});
    return roster;
  }

  // Builds the battle from the peer's start body of the roster; false when Start refuses it.
  bool StartBattle(const testpeer::Roster& roster = testpeer::Roster::Default()) {
    const std::optional<testpeer::Bytes> body =
        testpeer::BattleStartBody(roster, roster.settingId, roster.seed, roster.flags);
    if (!body) return false;
    auto file = MakeIntrusive<MemoryFile>();
    if (!body->empty()) file->Write(body->data(), static_cast<int32_t>(body->size()));
    file->Seek(0, BaseFile::kSeekBegin);
    BattlePortRegistry::Get().SetStartData(file);
    if (!Session().Start()) return false;
    BattleSession& session = Session();
    if (const IntrusivePtr<Map>& map = session.visualMap->GetMap())
      session.passabilityMatrix = map->MakePassabilityMatrix(1);
    session.turnPlayerId = kOwnPlayer;
    return true;
  }

  // Builds a running battle by hand on the drawn map (see the class comment).
  void DrawBattle(const std::vector<std::string>& rows, const std::vector<UnitSpec>& units = {},
                  const std::vector<TrapSpec>& traps = {}, const std::vector<PlayerSpec>& others = {}) {
    BattleSession& session = Session();
    session.Reset();
    const auto height = static_cast<int16_t>(rows.size());
    const auto width = static_cast<int16_t>(rows.empty() ? 0 : rows[0].size());
    auto map = MakeIntrusive<Map>(width, height);
    map->GetGround().Fill(0);
    auto seen = MakeIntrusive<Matrix<int>>(width, height);
    seen->Fill(1);
    for (int16_t y = 0; y < height; ++y) {
      for (int16_t x = 0; x < width && x < int16_t(rows[y].size()); ++x) {
        const char c = rows[y][x];
        if (c == '#') {
          map->AddItem(MakeIntrusive<MapItem>(CellPoint(x, y),
                                              MapDataRepository::Instance().FindObjectProto("wall-1x1")),
                       0);
        } else if (c == 'c') {
          map->GetGround().At(x, y) = kCheckpointGround;
        } else if (c == '~') {
          seen->At(x, y) = 0;
        }
      }
    }

    own = MakePlayerItem(kOwnPlayer, "Alpha1", kOwnTeam, 0);
    enemy = MakePlayerItem(kEnemyPlayer, "Enemy9", kEnemyTeam, 1);
    GameTurnManager::PlayerList players{own, enemy};
    for (const PlayerSpec& other : others)
      players.push_back(MakePlayerItem(other.id, other.nick, other.team, other.colour));

    std::vector<IntrusivePtr<GameUnit>> built;
    GameClient& client = GameClient::Instance();
    for (const UnitSpec& spec : units) {
      IntrusivePtr<PlayerItem> owner;
      for (const IntrusivePtr<PlayerItem>& item : players) {
        if (item->player && item->player->id == spec.owner) owner = item;
      }
      auto record = MakeIntrusive<Unit>(spec.id, spec.owner);
      record->name = "U" + std::to_string(spec.id);
      auto unit = MakeIntrusive<GameUnit>();
      unit->SetUnit(record);
      unit->SetTeam(owner ? owner->team : int8_t{0});
      auto container = MakeIntrusive<GameContainer>(spec.owner, 10);
      if (spec.weaponProto != 0) {
        auto weapon = MakeIntrusive<StuffWeapon>();
        weapon->id = spec.id * 10 + 1;
        weapon->SetPrototype(spec.weaponProto);
        container->Add(IntrusivePtr<Stuff>(weapon.get()));
        record->slotStuffIds[1] = weapon->id;
      }
      unit->SetContainer(container);
      unit->MoveTo(spec.cell, -1);
      if (!spec.visual) unit->DropVisual();
      unit->GetState().hitPoints = spec.hitPoints;
      unit->GetState().moveActionPoints = spec.movePoints;
      unit->GetState().commonActionPoints = spec.commonPoints;
      const int32_t relation = spec.owner == kOwnPlayer ? 0 : owner && owner->team == kOwnTeam ? 1 : 2;
      unit->SetRelation(relation);
      if (owner && owner->player) {
        for (int64_t& slotId : owner->player->unitIds) {
          if (slotId == 0 || slotId == spec.id) {
            slotId = spec.id;
            break;
          }
        }
      }
      if (spec.owner == kOwnPlayer) {
        const int32_t slot = client.FindTeamUnit(spec.id);
        if (slot >= 0) client.SetTeamUnit(slot, record);
      }
      built.push_back(unit);
    }

    session.battleRunning = true;
    session.gameParams = GameParams();
    session.gameParams.gameType = 1;
    session.turnManager = MakeIntrusive<GameTurnManager>(players);
    session.unitManager = MakeIntrusive<GameUnitManager>(built);
    session.trapManager = MakeIntrusive<TrapManager>();
    for (const TrapSpec& spec : traps)
      session.trapManager->AddTrap(MakeIntrusive<GameTrap>(spec.prototypeId, spec.id, spec.cell, spec.team));
    session.ownTeam = kOwnTeam;
    session.turnPlayerId = kOwnPlayer;
    session.visualMap = MakeIntrusive<VisualMap>(map);
    session.markManager = MakeIntrusive<MarkManager>(true);
    session.petManager = MakeIntrusive<VisualPetManager>();
    session.passabilityMatrix = map->MakePassabilityMatrix(1);
    session.visibilityMatrix = seen;
    BattleMapView::Instance().Init(width, height, nullptr);
    session.selectNode = MakeIntrusive<SceneNode>();
    if (const IntrusivePtr<SceneNode>& root = BattleMapView::Instance().GetRoot())
      root->AddChild(session.selectNode);
    session.gameScreen = MakeIntrusive<GameScreen>();
    GUIManager::Instance().PushScreen(session.gameScreen, 0, true);
  }

  static IntrusivePtr<PlayerItem> MakePlayerItem(int64_t id, const std::string& nick, int8_t team,
                                                 int8_t colour) {
    auto record = MakeIntrusive<Player>(0, nick);
    record->id = id;
    record->unitIds = {0, 0, 0};
    auto item = MakeIntrusive<PlayerItem>(record);
    item->team = team;
    item->colour = colour;
    item->timeLeft = 60000;
    return item;
  }

  static IntrusivePtr<GameUnit> UnitOf(int64_t id) {
    return Session().unitManager ? Session().unitManager->FindUnit(id) : nullptr;
  }
  static VisualUnit* VisualOf(int64_t id) {
    const IntrusivePtr<GameUnit> unit = UnitOf(id);
    return unit ? dynamic_cast<VisualUnit*>(unit->GetVisual().get()) : nullptr;
  }

  // The game timer stops (the window lost the focus) or runs again; the system timer goes on.
  static void PauseGame() { Core::Instance().GetGameTimer()->Start(false); }
  static void ResumeGame() { Core::Instance().GetGameTimer()->Start(true); }
  static int64_t SystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

  std::filesystem::path storage;
  std::shared_ptr<FakeScreens> screens;
  IntrusivePtr<PlayerItem> own;
  IntrusivePtr<PlayerItem> enemy;
};

}  // namespace qlx::test
