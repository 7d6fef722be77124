/*
 * Takes the place of the running battle behind BattlePort and applies no game rules. Install puts
 * a fake into BattlePortRegistry, where the tested code finds it, while the test keeps the shared
 * pointer to set values beforehand and read the results afterwards. Calls that act become one line
 * of text each in a common list, so a test can compare both order and arguments. Operations that
 * report success return one switchable answer, and arguments too large for a line are kept whole
 * in a field that holds the latest one.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/net/BattlePort.h"
#include "client/net/DataGram.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/MapDynamicObject.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/ShotRecord.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitEquipmentSummary.h"

namespace qlx::test {

// A battle port that runs while `running` is set, keeps the battle values it is given and records the
// queued ids and every call that acts ("LockInput(1500)", "CloseOverlayScreens", ...).
class FakeBattle : public BattlePort {
 public:
  bool IsRunning() override { return running; }
  // The message leaves three traces: its id in queued, the message itself in packets and a line in
  // calls. A test can take messages out of packets and still find the full history in the other
  // two. The pointer must not be null, as the id is read from it.
  void QueuePacket(const IntrusivePtr<DataGram>& message) override {
    queued.push_back(message->id);
    packets.push_back(message);
    Record("QueuePacket(" + std::to_string(message->id) + ")");
  }
  // Updates are counted and not recorded, so the number of frames a test runs does not disturb
  // comparisons of the whole call list.
  void Update() override { ++updates; }
  void Reset() override { Record("Reset"); }
  void ClearPacketQueue() override { Record("ClearPacketQueue"); }
  void CloseOverlayScreens() override { Record("CloseOverlayScreens"); }
  int64_t GetStartTime() override { return startTime; }
  void LockInput(int32_t ms) override { Record("LockInput(" + std::to_string(ms) + ")"); }
  void WaitForServer(int32_t ms) override { Record("WaitForServer(" + std::to_string(ms) + ")"); }
  uint8_t GetWeaponSwitchFlag() override { return weaponSwitchFlag; }
  // Stored without a line in calls, so that the next GetWeaponSwitchFlag returns it; a test checks
  // the field. The setters for turn owner, overlay flag, map mark count and used clan bonus work
  // the same way.
  void SetWeaponSwitchFlag(uint8_t flag) override { weaponSwitchFlag = flag; }
  uint16_t GetWeaponValue() override { return weaponValue; }
  int64_t GetTurnOwner() override { return turnOwner; }
  void SetTurnOwner(int64_t playerId) override { turnOwner = playerId; }
  bool GetOverlayFlag() override { return overlayFlag; }
  void SetOverlayFlag(bool on) override { overlayFlag = on; }
  int32_t GetMapMarkCount() override { return mapMarkCount; }
  void SetMapMarkCount(int32_t count) override { mapMarkCount = count; }
  int32_t GetActionMode() override { return actionMode; }
  int64_t GetGameId() override { return gameId; }
  uint16_t GetGameFlags() override { return gameFlags; }
  IntrusivePtr<GameUnitManager> Units() override { return units; }

  // Game-start handler.
  void SetStartData(const IntrusivePtr<MemoryFile>& body) override {
    // The line carries only the size, such as "SetStartData(12)", or "null" without a body. The
    // bytes can be checked through startData, which shares the file with the caller.
    startData = body;
    Record(std::string("SetStartData(") + (body ? std::to_string(body->GetSize()) : "null") + ")");
  }

  // Battle handlers.
  bool OnPlayerQuit(int64_t playerId) override { return Answer("OnPlayerQuit(" + Str(playerId) + ")"); }
  bool SetPlayerFlags(int64_t playerId, uint8_t flags) override {
    return Answer("SetPlayerFlags(" + Str(playerId) + ", " + Str(flags) + ")");
  }
  bool SetPlayerStatus(int64_t playerId, int32_t status) override {
    return Answer("SetPlayerStatus(" + Str(playerId) + ", " + Str(status) + ")");
  }
  // Only records the change: turnOwner stays as it is until SetTurnOwner or the test writes it.
  bool OnTurnChanged(int64_t playerId, int32_t turnTime, int16_t turnCounter) override {
    return Answer("OnTurnChanged(" + Str(playerId) + ", " + Str(turnTime) + ", " + Str(turnCounter) + ")");
  }
  // A null item and an item without a player both give "UpdatePlayerMark(0)", so a test can't tell
  // these two apart.
  void UpdatePlayerMark(const IntrusivePtr<PlayerItem>& player) override {
    Record("UpdatePlayerMark(" + Str(player && player->player ? player->player->id : 0) + ")");
  }
  void ShowDangerousZoneHint(const IntrusivePtr<GameUnit>& unit, bool force) override {
    Record("ShowDangerousZoneHint(" + UnitStr(unit) + ", " + (force ? "true" : "false") + ")");
  }
  // Unlike the plain setters this one does not touch actionMode, so GetActionMode goes on
  // returning what the test put there.
  void SetActionMode(int32_t mode, int32_t itemProtoId) override {
    Record("SetActionMode(" + Str(mode) + ", " + Str(itemProtoId) + ")");
  }
  void SetGameRestTime(int64_t ms) override { Record("SetGameRestTime(" + Str(ms) + ")"); }
  void ShowBanner(const std::u16string& text) override { Record("ShowBanner(" + WideToUtf8(text) + ")"); }
  void SetCurrentUnit(const IntrusivePtr<GameUnit>& unit) override {
    Record("SetCurrentUnit(" + UnitStr(unit) + ")");
  }
  void ShowRoutePreview(bool on) override {
    Record(std::string("ShowRoutePreview(") + (on ? "true)" : "false)"));
  }
  // Objects are written as kind, id and cell, separated by semicolons: kind 2, id 15 at 4,7 and
  // kind 1, id 16 at 5,5 give "OnMapObjectsChanged(2 15 4,7; 1 16 5,5)". An empty list gives empty
  // brackets, and no entry may be null.
  bool OnMapObjectsChanged(const std::vector<IntrusivePtr<MapDynamicObject>>& list) override {
    mapObjects = list;
    std::string text = "OnMapObjectsChanged(";
    for (size_t i = 0; i < list.size(); ++i) {
      const MapDynamicObject& one = *list[i];
      text += (i > 0 ? "; " : "") + Str(one.kind) + " " + Str(one.id) + " " + Str(one.cell.x) + "," +
              Str(one.cell.y);
    }
    return Answer(text + ")");
  }
  // For player 7, origin 3,4, size 2 and the cells 3,4 and 4,4 the line is "ShowMapMarks(7, 3,4,
  // 2, 3,4 4,4)". Without cells it ends in "2,)", since the comma after the size is always
  // written.
  bool ShowMapMarks(int64_t playerId, CellPoint origin, int16_t size,
                    const std::vector<CellPoint>& cells) override {
    std::string text =
        "ShowMapMarks(" + Str(playerId) + ", " + Str(origin.x) + "," + Str(origin.y) + ", " + Str(size) + ",";
    for (const CellPoint& cell : cells) text += " " + Str(cell.x) + "," + Str(cell.y);
    return Answer(text + ")");
  }
  // The line names just the unit; the summary goes to equipment, where the next call overwrites
  // it.
  bool ApplyUnitRecord(int64_t unitId, const UnitEquipmentSummary& summary) override {
    equipment = summary;
    return Answer("ApplyUnitRecord(" + Str(unitId) + ")");
  }
  bool SetUnitActionState(int64_t unitId, int8_t movePoints, int8_t commonPoints, int8_t state) override {
    return Answer("SetUnitActionState(" + Str(unitId) + ", " + Str(movePoints) + ", " + Str(commonPoints) +
                  ", " + Str(state) + ")");
  }
  // Of the record only the hit points reach the line. A test that cares about the rest looks at
  // unitState, which holds a copy of the last record.
  bool OnUnitEffects(int64_t unitId, const UnitBattleState& record, uint32_t value, int8_t a,
                     int8_t b) override {
    unitState = record;
    return Answer("OnUnitEffects(" + Str(unitId) + ", " + Str(record.hitPoints) + ", " + Str(value) + ", " +
                  Str(a) + ", " + Str(b) + ")");
  }
  bool OnWeaponSwitched(int64_t unitId) override { return Answer("OnWeaponSwitched(" + Str(unitId) + ")"); }
  bool OnOpticUsed(int64_t unitId, CellPoint cell, uint16_t opticProtoId) override {
    return Answer("OnOpticUsed(" + Str(unitId) + ", " + Str(cell.x) + "," + Str(cell.y) + ", " +
                  Str(opticProtoId) + ")");
  }
  bool OnUnitStuffChanged(int64_t unitId, int64_t itemId) override {
    return Answer("OnUnitStuffChanged(" + Str(unitId) + ", " + Str(itemId) + ")");
  }
  bool OnTrapPlaced(int64_t playerId, int16_t team, uint16_t trapProtoId, int64_t trapId,
                    int16_t value) override {
    return Answer("OnTrapPlaced(" + Str(playerId) + ", " + Str(team) + ", " + Str(trapProtoId) + ", " +
                  Str(trapId) + ", " + Str(value) + ")");
  }
  // The line shows the actor alone, and the copy in shot holds the remaining values.
  bool OnShot(const ShotRecord& record) override {
    shot = record;
    return Answer("OnShot(" + Str(record.actorId) + ")");
  }
  void UpdateTutorialSteps(const IntrusivePtr<GameUnit>& unit) override {
    Record("UpdateTutorialSteps(" + UnitStr(unit) + ")");
  }
  void OnTutorialEquip(const IntrusivePtr<GameUnit>& unit) override {
    Record("OnTutorialEquip(" + UnitStr(unit) + ")");
  }
  void ClearPendingAction() override { Record("ClearPendingAction"); }
  IntrusivePtr<GameTurnManager> TurnManager() override { return turnManager; }
  int32_t GetUsedClanBonus() override { return usedClanBonus; }
  void SetUsedClanBonus(int32_t value) override { usedClanBonus = value; }
  int16_t GetDangerZoneDepth() override { return dangerZoneDepth; }
  int64_t GetSelectedUnitId() override { return selectedUnitId; }

  // Results screen.
  int32_t GetGameType() override { return gameType; }

  // Pre-game room.
  void SetGameHeader(const GameParamsHeader& header) override {
    gameHeader = header;
    Record("SetGameHeader");
  }
  GameParamsHeader GetGameHeader() override { return gameHeader; }

  // Item icons during a battle.
  bool IsMarkedInBattle(int64_t stuffId) override {
    // This query is recorded although it changes nothing, so tests that compare the whole list
    // must expect it. The answer comes from markedInBattle.
    Record("IsMarkedInBattle(" + Str(stuffId) + ")");
    return markedInBattle.contains(stuffId);
  }

  // Item exchange screen.
  void ClearMarkerNodes() override { Record("ClearMarkerNodes"); }
  IntrusivePtr<SceneNode> CopyMapItemNode(int64_t mapItemId) override {
    Record("CopyMapItemNode(" + Str(mapItemId) + ")");
    // Using find instead of the index operator keeps a question about an unknown id from adding an
    // entry. The node returned is the one in the map, not a copy, so changes made by the caller
    // show up in later calls.
    const auto found = mapItemNodes.find(mapItemId);
    return found != mapItemNodes.end() ? found->second : nullptr;
  }

  // Unit inventory screen.
  int64_t GetExchangeUnitId() override { return exchangeUnitId; }
  bool SelectUnit(int64_t unitId, bool centre) override {
    return Answer("SelectUnit(" + Str(unitId) + ", " + (centre ? "true" : "false") + ")");
  }

  // Registers a new fake and returns it.
  static std::shared_ptr<FakeBattle> Install(bool running = false) {
    // A new object starts with empty lists and default values, so nothing carries over from an
    // earlier fake. It counts as not running unless asked for, and it shares ownership with the
    // registry.
    auto battle = std::make_shared<FakeBattle>();
    battle->running = running;
    BattlePortRegistry::Set(battle);
    return battle;
  }

  bool running = false;
  std::vector<int16_t> queued;
  std::vector<std::string> calls;
  int32_t updates = 0;
  int64_t startTime = 0;
  uint8_t weaponSwitchFlag = 0;
  uint16_t weaponValue = 0;
  int64_t turnOwner = 0;
  bool overlayFlag = false;
  int32_t mapMarkCount = 0;
  int32_t actionMode = 0;
  int64_t gameId = 0;
  uint16_t gameFlags = 0;
  IntrusivePtr<GameUnitManager> units;
  GameParamsHeader gameHeader;
  // Game-start handler.
  IntrusivePtr<MemoryFile> startData;

  // Battle handlers.
  bool answer = true;                          // what the operations that apply a command answer
  std::deque<IntrusivePtr<DataGram>> packets;  // the queued messages not yet taken
  IntrusivePtr<GameTurnManager> turnManager;
  // Starting at -1 lets a test tell a stored 0 from no call at all.
  int32_t usedClanBonus = -1;
  int16_t dangerZoneDepth = 0;
  int64_t selectedUnitId = 0;
  std::vector<IntrusivePtr<MapDynamicObject>> mapObjects;  // the last list handed over
  UnitEquipmentSummary equipment;
  UnitBattleState unitState;
  ShotRecord shot;

  // Results screen.
  int32_t gameType = 1;
  // An id counts as marked when it is in this set; left empty, IsMarkedInBattle answers false for
  // every item.
  std::set<int64_t> markedInBattle;
  // Ids without an entry here make CopyMapItemNode return null.
  std::map<int64_t, IntrusivePtr<SceneNode>> mapItemNodes;
  // Unit inventory screen.
  int64_t exchangeUnitId = 0;

  // When set, every recorded call is appended here too (to interleave with another fake's calls).
  std::vector<std::string>* echo = nullptr;

 private:
  // std::to_string widens 8-bit and 16-bit values to int, so a uint8_t of 65 prints as "65" and
  // not as the letter A, and an int8_t of -1 prints as "-1".
  template <typename T>
  static std::string Str(T value) {
    return std::to_string(value);
  }
  // A null unit is written as 0.
  static std::string UnitStr(const IntrusivePtr<GameUnit>& unit) { return Str(unit ? unit->GetUnitId() : 0); }
  // The call is recorded before the answer is given, so an operation set to fail still appears in
  // the list.
  bool Answer(std::string call) {
    Record(std::move(call));
    return answer;
  }
  void Record(std::string call) {
    // The copy for echo has to be made first, because the next line moves the string away. The
    // fake does not own the echo list, which must outlive its use here.
    if (echo != nullptr) echo->push_back(call);
    calls.push_back(std::move(call));
  }
};

}  // namespace qlx::test
