#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "game/model/GameParamsHeader.h"

namespace qlx {

class DataGram;
class GameTurnManager;
class GameUnit;
class GameUnitManager;
class MapDynamicObject;
class MemoryFile;
class PlayerItem;
class SceneNode;
struct ShotRecord;
struct UnitBattleState;
struct UnitEquipmentSummary;

// What the game client asks of the running battle (the client's battle session). The battle client
// registers the real one at start-up; tests register fakes.
class BattlePort {
 public:
  virtual ~BattlePort() = default;

  // Whether a battle is under way.
  virtual bool IsRunning() = 0;
  // Appends a battle command to the battle's packet queue.
  virtual void QueuePacket(const IntrusivePtr<DataGram>& message) = 0;
  // The battle's per-frame work.
  virtual void Update() = 0;
  // Ends the battle and releases its screens and objects.
  virtual void Reset() = 0;
  virtual void ClearPacketQueue() = 0;
  // Closes the popups and sub-screens shown over the battle or the lobby.
  virtual void CloseOverlayScreens() = 0;

  // The battle's start on the system timer (ms).
  virtual int64_t GetStartTime() = 0;
  // Cell clicks are ignored until now + ms.
  virtual void LockInput(int32_t ms) = 0;
  // The battle waits for an answer until now + ms.
  virtual void WaitForServer(int32_t ms) = 0;
  // Set only while the player's last action was a weapon switch.
  virtual uint8_t GetWeaponSwitchFlag() = 0;
  virtual void SetWeaponSwitchFlag(uint8_t flag) = 0;
  // The value recorded at the last confirmed weapon switch (0 before one).
  virtual uint16_t GetWeaponValue() = 0;
  // The player whose turn it is, 0 for none.
  virtual int64_t GetTurnOwner() = 0;
  virtual void SetTurnOwner(int64_t playerId) = 0;
  // While set, the end of the own turn closes the overlay screens.
  virtual bool GetOverlayFlag() = 0;
  virtual void SetOverlayFlag(bool on) = 0;
  // Map marks requested during this battle.
  virtual int32_t GetMapMarkCount() = 0;
  virtual void SetMapMarkCount(int32_t count) = 0;
  // The selected action mode of the cell actions.
  virtual int32_t GetActionMode() = 0;
  // The id of the running game.
  virtual int64_t GetGameId() = 0;
  // The option bits of the running game's parameters.
  virtual uint16_t GetGameFlags() = 0;
  // The battle's units; null while there are none.
  virtual IntrusivePtr<GameUnitManager> Units() = 0;

  // Asked by the game-start handler.
  // Keeps the battle start body (null: none) until the battle is built from it.
  virtual void SetStartData(const IntrusivePtr<MemoryFile>& body) = 0;

  // Asked by the battle handlers.
  // The operations that apply a command answer whether they applied it.

  // Players and turns.
  virtual bool OnPlayerQuit(int64_t playerId) = 0;
  virtual bool SetPlayerFlags(int64_t playerId, uint8_t flags) = 0;
  virtual bool SetPlayerStatus(int64_t playerId, int32_t status) = 0;
  virtual bool OnTurnChanged(int64_t playerId, int32_t turnTime, int16_t turnCounter) = 0;
  // Brings the player's map mark up to date.
  virtual void UpdatePlayerMark(const IntrusivePtr<PlayerItem>& player) = 0;
  virtual void ShowDangerousZoneHint(const IntrusivePtr<GameUnit>& unit, bool force) = 0;
  virtual void SetActionMode(int32_t mode, int32_t itemProtoId) = 0;
  // The battle screen's remaining game time (ms); nothing without a battle screen.
  virtual void SetGameRestTime(int64_t ms) = 0;
  // A banner on the battle screen; nothing without one.
  virtual void ShowBanner(const std::u16string& text) = 0;
  // Shows the unit (null: none) in the battle screen's unit panels.
  virtual void SetCurrentUnit(const IntrusivePtr<GameUnit>& unit) = 0;
  // False clears the route preview.
  virtual void ShowRoutePreview(bool on) = 0;
  virtual bool OnMapObjectsChanged(const std::vector<IntrusivePtr<MapDynamicObject>>& objects) = 0;
  virtual bool ShowMapMarks(int64_t playerId, CellPoint origin, int16_t size,
                            const std::vector<CellPoint>& cells) = 0;

  // Units, items, traps and shots.
  virtual bool ApplyUnitRecord(int64_t unitId, const UnitEquipmentSummary& summary) = 0;
  virtual bool SetUnitActionState(int64_t unitId, int8_t movePoints, int8_t commonPoints, int8_t state) = 0;
  virtual bool OnUnitEffects(int64_t unitId, const UnitBattleState& record, uint32_t value, int8_t a,
                             int8_t b) = 0;
  virtual bool OnWeaponSwitched(int64_t unitId) = 0;
  virtual bool OnOpticUsed(int64_t unitId, CellPoint cell, uint16_t opticProtoId) = 0;
  virtual bool OnUnitStuffChanged(int64_t unitId, int64_t itemId) = 0;
  virtual bool OnTrapPlaced(int64_t playerId, int16_t team, uint16_t trapProtoId, int64_t trapId,
                            int16_t value) = 0;
  virtual bool OnShot(const ShotRecord& record) = 0;
  virtual void UpdateTutorialSteps(const IntrusivePtr<GameUnit>& unit) = 0;
  virtual void OnTutorialEquip(const IntrusivePtr<GameUnit>& unit) = 0;

  // The battle's own state.
  virtual void ClearPendingAction() = 0;
  // The battle's players; null while there are none.
  virtual IntrusivePtr<GameTurnManager> TurnManager() = 0;
  // -1 while no clan bonus was used this turn.
  virtual int32_t GetUsedClanBonus() = 0;
  virtual void SetUsedClanBonus(int32_t value) = 0;
  // The depth of the dangerous border band, 0 for none.
  virtual int16_t GetDangerZoneDepth() = 0;
  // 0 for none.
  virtual int64_t GetSelectedUnitId() = 0;

  // Asked by the results screen.
  // The game type of the last battle; 0 is the tutorial game.
  virtual int32_t GetGameType() = 0;

  // Asked by the pre-game room.
  // The game's parameters as the room last received or edited them.
  virtual void SetGameHeader(const GameParamsHeader& header) = 0;
  virtual GameParamsHeader GetGameHeader() = 0;

  // Asked by the item icons during a battle.
  // The item is one of the battle start's hot items.
  virtual bool IsMarkedInBattle(int64_t stuffId) = 0;

  // Asked by the item exchange screen.
  // Ends the container markers and the battle's container hint.
  virtual void ClearMarkerNodes() = 0;
  // A copy of the first scene node of the battle map's item; null without one.
  virtual IntrusivePtr<SceneNode> CopyMapItemNode(int64_t mapItemId) = 0;

  // Asked by the unit inventory screen.
  // The battle unit whose backpack the open item exchange shows; 0 for none.
  virtual int64_t GetExchangeUnitId() = 0;
  // Selects an own unit on the battle screen (0: none); centre scrolls the map to it.
  virtual bool SelectUnit(int64_t unitId, bool centre) = 0;
};

// The port without a battle: none runs, nothing is queued or kept, every value is 0.
class NullBattlePort : public BattlePort {
 public:
  bool IsRunning() override { return false; }
  void QueuePacket(const IntrusivePtr<DataGram>&) override {}
  void Update() override {}
  void Reset() override {}
  void ClearPacketQueue() override {}
  void CloseOverlayScreens() override {}
  int64_t GetStartTime() override { return 0; }
  void LockInput(int32_t) override {}
  void WaitForServer(int32_t) override {}
  uint8_t GetWeaponSwitchFlag() override { return 0; }
  void SetWeaponSwitchFlag(uint8_t) override {}
  uint16_t GetWeaponValue() override { return 0; }
  int64_t GetTurnOwner() override { return 0; }
  void SetTurnOwner(int64_t) override {}
  bool GetOverlayFlag() override { return false; }
  void SetOverlayFlag(bool) override {}
  int32_t GetMapMarkCount() override { return 0; }
  void SetMapMarkCount(int32_t) override {}
  int32_t GetActionMode() override { return 0; }
  int64_t GetGameId() override { return 0; }
  uint16_t GetGameFlags() override { return 0; }
  IntrusivePtr<GameUnitManager> Units() override;

  // Game-start handler.
  void SetStartData(const IntrusivePtr<MemoryFile>&) override {}

  // Battle handlers.
  bool OnPlayerQuit(int64_t) override { return false; }
  bool SetPlayerFlags(int64_t, uint8_t) override { return false; }
  bool SetPlayerStatus(int64_t, int32_t) override { return false; }
  bool OnTurnChanged(int64_t, int32_t, int16_t) override { return false; }
  void UpdatePlayerMark(const IntrusivePtr<PlayerItem>&) override {}
  void ShowDangerousZoneHint(const IntrusivePtr<GameUnit>&, bool) override {}
  void SetActionMode(int32_t, int32_t) override {}
  void SetGameRestTime(int64_t) override {}
  void ShowBanner(const std::u16string&) override {}
  void SetCurrentUnit(const IntrusivePtr<GameUnit>&) override {}
  void ShowRoutePreview(bool) override {}
  bool OnMapObjectsChanged(const std::vector<IntrusivePtr<MapDynamicObject>>&) override { return false; }
  bool ShowMapMarks(int64_t, CellPoint, int16_t, const std::vector<CellPoint>&) override { return false; }
  bool ApplyUnitRecord(int64_t, const UnitEquipmentSummary&) override { return false; }
  bool SetUnitActionState(int64_t, int8_t, int8_t, int8_t) override { return false; }
  bool OnUnitEffects(int64_t, const UnitBattleState&, uint32_t, int8_t, int8_t) override { return false; }
  bool OnWeaponSwitched(int64_t) override { return false; }
  bool OnOpticUsed(int64_t, CellPoint, uint16_t) override { return false; }
  bool OnUnitStuffChanged(int64_t, int64_t) override { return false; }
  bool OnTrapPlaced(int64_t, int16_t, uint16_t, int64_t, int16_t) override { return false; }
  bool OnShot(const ShotRecord&) override { return false; }
  void UpdateTutorialSteps(const IntrusivePtr<GameUnit>&) override {}
  void OnTutorialEquip(const IntrusivePtr<GameUnit>&) override {}
  void ClearPendingAction() override {}
  IntrusivePtr<GameTurnManager> TurnManager() override;
  int32_t GetUsedClanBonus() override { return 0; }
  void SetUsedClanBonus(int32_t) override {}
  int16_t GetDangerZoneDepth() override { return 0; }
  int64_t GetSelectedUnitId() override { return 0; }

  // Asked by the results screen. Without a battle the game is not the tutorial.
  int32_t GetGameType() override { return 1; }

  // Asked by the pre-game room: kept here, so every port that derives from this one keeps it.
  void SetGameHeader(const GameParamsHeader& header) override { gameHeader_ = header; }
  GameParamsHeader GetGameHeader() override { return gameHeader_; }

  // Asked by the item icons during a battle.
  bool IsMarkedInBattle(int64_t) override { return false; }
  void ClearMarkerNodes() override {}
  IntrusivePtr<SceneNode> CopyMapItemNode(int64_t) override;

  // Asked by the unit inventory screen.
  int64_t GetExchangeUnitId() override { return 0; }
  bool SelectUnit(int64_t, bool) override { return false; }

 private:
  GameParamsHeader gameHeader_;
};

// The registered port: the null port until one is set. Reset with the singletons.
class BattlePortRegistry {
 public:
  // Registers the port; null goes back to the null port.
  static void Set(std::shared_ptr<BattlePort> port);
  // The registered port, or the null port; never creates the registry, so it is safe at exit.
  static BattlePort& Get();

 private:
  std::shared_ptr<BattlePort> port_;
};

}  // namespace qlx
