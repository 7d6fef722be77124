#pragma once

#include <cstdint>
#include <string>

#include "client/net/BattlePort.h"

namespace qlx {

// The battle port over the client's battle session. What the session does not build yet answers as the
// null port.
class BattleSessionPort : public NullBattlePort {
 public:
  bool IsRunning() override;
  void QueuePacket(const IntrusivePtr<DataGram>& message) override;
  void Update() override;
  void Reset() override;
  void ClearPacketQueue() override;
  void CloseOverlayScreens() override;
  int64_t GetStartTime() override;
  void LockInput(int32_t ms) override;
  void WaitForServer(int32_t ms) override;
  uint8_t GetWeaponSwitchFlag() override;
  void SetWeaponSwitchFlag(uint8_t flag) override;
  uint16_t GetWeaponValue() override;
  int64_t GetTurnOwner() override;
  void SetTurnOwner(int64_t playerId) override;
  bool GetOverlayFlag() override;
  void SetOverlayFlag(bool on) override;
  int32_t GetMapMarkCount() override;
  void SetMapMarkCount(int32_t count) override;
  int32_t GetActionMode() override;
  int64_t GetGameId() override;
  uint16_t GetGameFlags() override;
  // The room writes the session's own game header, so that the room and its battle share one game id.
  void SetGameHeader(const GameParamsHeader& header) override;
  GameParamsHeader GetGameHeader() override;
  IntrusivePtr<GameUnitManager> Units() override;

  // Asked by the battle handlers.
  void ClearPendingAction() override;
  IntrusivePtr<GameTurnManager> TurnManager() override;
  int32_t GetUsedClanBonus() override;
  void SetUsedClanBonus(int32_t value) override;
  int16_t GetDangerZoneDepth() override;
  int64_t GetSelectedUnitId() override;

  // Map objects.
  bool OnMapObjectsChanged(const std::vector<IntrusivePtr<MapDynamicObject>>& objects) override;
  bool ShowMapMarks(int64_t playerId, CellPoint origin, int16_t size,
                    const std::vector<CellPoint>& cells) override;

  // Asked by the battle start.
  void SetStartData(const IntrusivePtr<MemoryFile>& body) override;
  bool IsMarkedInBattle(int64_t stuffId) override;
  // The battle screen's.
  void SetGameRestTime(int64_t ms) override;
  void ShowBanner(const std::u16string& text) override;
  // The tutorial's.
  void UpdateTutorialSteps(const IntrusivePtr<GameUnit>& unit) override;
  void OnTutorialEquip(const IntrusivePtr<GameUnit>& unit) override;

  // Players, turns and the selection.
  bool OnPlayerQuit(int64_t playerId) override;
  bool SetPlayerFlags(int64_t playerId, uint8_t flags) override;
  bool SetPlayerStatus(int64_t playerId, int32_t status) override;
  bool OnTurnChanged(int64_t playerId, int32_t turnTime, int16_t turnCounter) override;
  void UpdatePlayerMark(const IntrusivePtr<PlayerItem>& player) override;
  void ShowDangerousZoneHint(const IntrusivePtr<GameUnit>& unit, bool force) override;
  // A prototype id outside 0..65535 counts as 0.
  void SetActionMode(int32_t mode, int32_t itemProtoId) override;
  void SetCurrentUnit(const IntrusivePtr<GameUnit>& unit) override;
  void ShowRoutePreview(bool on) override;
  // The item exchange screen's.
  void ClearMarkerNodes() override;
  IntrusivePtr<SceneNode> CopyMapItemNode(int64_t mapItemId) override;
  // The results screen's and the item screens': the type of the battle's parameters (0 the tutorial).
  int32_t GetGameType() override;
  // The unit inventory screen's.
  // The unit on the left of an open item exchange screen.
  int64_t GetExchangeUnitId() override;
  bool SelectUnit(int64_t unitId, bool centre) override;

  // Units, items and traps.
  bool ApplyUnitRecord(int64_t unitId, const UnitEquipmentSummary& summary) override;
  bool SetUnitActionState(int64_t unitId, int8_t movePoints, int8_t commonPoints, int8_t state) override;
  bool OnUnitEffects(int64_t unitId, const UnitBattleState& record, uint32_t value, int8_t a,
                     int8_t b) override;
  bool OnWeaponSwitched(int64_t unitId) override;
  bool OnOpticUsed(int64_t unitId, CellPoint cell, uint16_t opticProtoId) override;
  bool OnUnitStuffChanged(int64_t unitId, int64_t itemId) override;
  bool OnTrapPlaced(int64_t playerId, int16_t team, uint16_t trapProtoId, int64_t trapId,
                    int16_t value) override;

  // Shots.
  bool OnShot(const ShotRecord& record) override;
};

}  // namespace qlx
