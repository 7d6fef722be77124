#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/battle/BattleHintFlags.h"
#include "client/battle/BattlePacketQueue.h"
#include "client/battle/BattleUpdateMemory.h"
#include "client/battle/GameScreenMemory.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Singleton.h"
#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"
#include "game/battle/ViewZone.h"
#include "game/model/GameParams.h"
#include "game/model/ShotRecord.h"

namespace qlx {

class BirdManager;
class ClanDataStorage;
class GUIComponent;
class DataGram;
class GUIScreen;
class GameScreen;
class GameScript;
class GameTurnManager;
class GameUnit;
class GameUnitManager;
class HoverPreviews;
class Log;
class MapDynamicObject;
class MapDynamicObjectManager;
class MarkManager;
class MemoryFile;
class PlayerItem;
class RouteManager;
class SceneNode;
class SoundSurround;
class Stuff;
class TrapManager;
class WeaponProto;
class UnitWayPointManager;
class VisualMap;
class VisualPetManager;
struct BattleSide;
struct UnitBattleState;
struct UnitEquipmentSummary;

// The screens the battle closes, after every popup, before anything that must not hide behind a popup,
// in closing order.
inline constexpr std::array<std::string_view, 17> OverlayScreenNames = {
    "GameMenuScreen", "ChangeStuffScreen",  "UnitInventoryScreen", "UnitStorageScreen", "UnitPercAddScreen",
    "CheckOutScreen", "OptionsScreen",      "CreditsScreen",       "ApproveScreen",     "PlayerInfoScreen",
    "ClanInfoScreen", "AwardArrangeScreen", "HintScreen",          "TournamentScreen",  "TourTimeScreen",
    "MarketScreen",   "MapScreen"};

// The client's running battle: its parameters, managers, screen, visual managers, packet queue, timing
// deadlines and per-battle scene nodes. One object, reused for every battle: Start fills it, Update does
// the per-frame work and Reset empties it again.
class BattleSession {
 public:
  static BattleSession& Instance() { return Singleton<BattleSession>::Instance(); }
  static BattleSession* Peek() { return Singleton<BattleSession>::Peek(); }

  // Snapshots the quit handler and the process log, and installs the activate handler.
  BattleSession();
  ~BattleSession();
  BattleSession(const BattleSession&) = delete;
  BattleSession& operator=(const BattleSession&) = delete;

  // Ends the battle; harmless when none runs.
  void Reset();

  // Cell actions are refused until system time now + ms; a later call replaces the deadline.
  void LockInput(int32_t ms);
  bool IsInputLocked() const;
  // A reply is awaited until system time now + ms; a later call replaces the deadline.
  void WaitForServer(int32_t ms);
  bool IsWaitingForServer() const;
  // Core's activate handler: the click that gives the focus back never acts on the map.
  void OnActivate();
  // Core's quit handler during a battle: asks the battle menu's quit questions; never lets Core quit.
  bool OnExitRequest();
  void CloseOverlayScreens();
  void ClearPendingAction();
  void ClearMarkerNodes();
  void ClearEnemyMarkerNodes();

  // The packet queue.
  void QueuePacket(const IntrusivePtr<DataGram>& packet);
  // Id 0: any packet; else a packet of that command id.
  bool HasPacket(int16_t id) const;
  void ClearPacketQueue();
  bool ProcessNextPacket();

  // The per-frame work, run by the game client's task; nothing without a battle screen.
  void Update();
  void CheckStalledWalks();
  void CheckAutoEndTurn();
  // Plays the leave effects of the units that fell.
  void RemoveDeadUnits();
  // The border band of dangerZoneDepth cells, taken on the map centred in a square of its larger side;
  // false without a depth, without a map and off the map.
  bool IsInDangerZone(CellPoint cell) const;

  // The leave offer's answers.
  static void OnLeavePopupNo(const IntrusivePtr<GUIScreen>& popup);
  static void OnAttackPopupYes(const IntrusivePtr<GUIScreen>& popup);

  // The weapon's picture with its ammunition badges, as the item screens build it.
  static IntrusivePtr<SceneNode> BuildWeaponIcon(const IntrusivePtr<class Stuff>& item,
                                                 const class GameContainer* container,
                                                 const struct UnitStats* stats);

  IntrusivePtr<MemoryFile> startBody;
  bool routePreviewValid = false;
  bool opticJustUsed = false;
  GameParams gameParams;
  int64_t battleStartTime = 0;    // system timer
  int64_t startReceivedTime = 0;  // system timer
  int64_t inputLockUntil = 0;     // system timer
  int64_t replyWaitUntil = 0;     // system timer
  CellPoint hoverCell{-1, -1};
  ShotRecord lastShot{};
  int32_t mapMarksSent = 0;
  int8_t ownTeam = 0;
  int64_t selectedUnitId = 0;
  int64_t turnPlayerId = 0;
  int16_t dangerZoneDepth = 0;
  int32_t usedClanBonus = -1;
  int32_t pendingClanBonus = -1;
  IntrusivePtr<GameScreen> gameScreen;
  IntrusivePtr<GameUnitManager> unitManager;
  IntrusivePtr<TrapManager> trapManager;
  IntrusivePtr<GameTurnManager> turnManager;
  IntrusivePtr<BirdManager> birdManager;
  IntrusivePtr<VisualPetManager> petManager;
  IntrusivePtr<MarkManager> markManager;
  IntrusivePtr<SoundSurround> soundSurround;
  IntrusivePtr<MapDynamicObjectManager> mapObjectManager;
  IntrusivePtr<VisualMap> visualMap;
  // packetHoldUntil (game timer) is kept by packetQueue.
  int64_t lastStallCheck = 0;      // game timer
  int64_t tutorialFinishTime = 0;  // system timer
  int32_t tutorialStep = 0;
  bool isSpectator = false;
  bool freeForAll = false;
  bool clanFeaturesAllowed = false;
  IntrusivePtr<ClanDataStorage> clanStorage;
  IntrusivePtr<Matrix<int>> visibilityMatrix;
  IntrusivePtr<Matrix<int>> passabilityMatrix;
  IntrusivePtr<UnitWayPointManager> pendingAction;
  std::vector<IntrusivePtr<SceneNode>> containerMarkerNodes;
  std::vector<IntrusivePtr<SceneNode>> enemyMarkerNodes;
  IntrusivePtr<GameScript> script;
  bool weaponSwitchPaid = false;
  bool fogDirty = false;
  IntrusivePtr<SceneNode> fogNode;
  IntrusivePtr<SceneNode> fogNode2;
  std::set<int64_t> hotItemIds;
  uint32_t mapCrc = 0;
  bool leavePopupPending = false;
  IntrusivePtr<SceneNode> selectNode;
  IntrusivePtr<SceneNode> routeNode;
  IntrusivePtr<SceneNode> routeNode2;
  IntrusivePtr<SceneNode> highlightNode;
  IntrusivePtr<RouteManager> routeFinder;
  std::vector<ViewZone> opticViewZones;
  std::array<IntrusivePtr<GUIComponent>, 3> exchangeButtons;
  BattlePacketQueue packetQueue;
  std::shared_ptr<Log> savedLog;
  bool battleRunning = false;
  IntrusivePtr<SceneNode> apTextNode;
  IntrusivePtr<SceneNode> areaNode;
  IntrusivePtr<SceneNode> areaNode2;
  int32_t actionMode = 0;
  uint16_t actionItemProto = 0;
  std::function<bool()> savedQuitHandler;
  // While set, the end of the own turn closes the overlay screens first; the end-turn request clears it.
  bool overlayFlag = false;

  // The battle screen's operations. The selection, hover, click, cursor and weapon rules fill them.
  bool OnCellHover(CellPoint cell, bool force);
  void OnCellAction(CellPoint cell, bool leftClick, bool fromRoute);
  void UpdateCursorHint();
  bool SelectNextUnit(bool includeSpent, bool stay);
  bool SelectUnit(int64_t unitId, bool centre);
  bool EnterThrowMode();
  void OnFlagAction();
  void OpenUnitInventory(int64_t unitId);
  bool SwitchWeapon();
  // Width and height of the map that visualMap holds; (0, 0) without one.
  CellPoint GetMapSize() const;

  // Moving and map objects: the route and action-point previews, the click rules, the map-objects
  // packet and the revealed area.
  // ShowRoutePreview (declared with the previews below) draws the walk of the selected unit to hoverCell
  // with `points` to spend.
  // The action-point label at the view-space position; mode 0 common points, 1 move points first.
  void ShowApCost(Vector2f position, int32_t mode, int32_t cost, bool showRemaining);
  bool OnMapObjectsChanged(const std::vector<IntrusivePtr<MapDynamicObject>>& objects);
  // False for a size below 1.
  bool ShowMapMarks(int64_t playerId, CellPoint origin, int16_t size, const std::vector<CellPoint>& cells);

  // Kept across battles: Reset leaves it.
  GameScreenMemory screenMemory;

  // The tutorial and the beginner hints (BattleTutorial does the work).
  // The script's trigger callback in a tutorial game.
  void RegisterTutorialTriggers(GameScript& script, const std::string& name);
  // The beginner hints of the battle screen for the unit shown (may be null).
  void UpdateTutorialSteps(const IntrusivePtr<GameUnit>& unit);
  // A unit's equipment may have changed.
  void OnTutorialEquip(const IntrusivePtr<GameUnit>& unit);
  // The selection gate: false while the tutorial waits for its first hint.
  bool TutorialAllowsSelection();
  void OnTutorialUnitSelected(const GameUnit& unit);
  // Close actions of the tutorial's hint popups.
  static void OnTutorialStartHintClosed();
  static void OnTutorialApHintClosed();
  static void OnTutorialFinishHintClosed();
  static void OnTutorialContainerHintClosed();

 private:
  // Step 12 of Update: opens, counts down and closes the leave offer of an attack battle.
  void UpdateLeaveOffer(int64_t systemNow);
  // Step 11 of Update: the map checksum test.
  void CheckMapChecksum(int64_t systemNow);
  // Step 10 of Update: chat lines over the map.
  void ShowNewChatLines();
  void UpdateBirds(int64_t gameNow);

 public:
  // Recomputes what the own side sees and redraws the map fog and the mini map's fog and unit layers;
  // resetViews drops the optic views and the map-mark highlight first.
  void RebuildFog(bool resetViews);
  // Builds the battle from startBody and releases it; false when the body cannot make a battle, which
  // ends in the failure popup with nothing left running.
  bool Start();
  // The hot item ids of the start body.
  bool IsMarkedInBattle(int64_t stuffId) const { return stuffId != 0 && hotItemIds.contains(stuffId); }

 private:
  void AbortStart(const std::string& reason, uint16_t settingId);
  void OpenBattleLog(int64_t gameId, int32_t seed, uint32_t checksum);
  void SetUpUnits(const std::vector<IntrusivePtr<GameUnit>>& units);
  void PostStartMessages();

 public:
  // Selection, action modes, hover and map queries.
  // Action mode 0 none, 1 optic, 3 throw, 4 medikit, 5 map mark, 6..8 clan bonuses.
  void SetActionMode(int32_t mode, uint16_t itemProtoId);
  // Rebuilds routeFinder for the selected unit on the own turn; otherwise the old finder stays.
  void RebuildRouteFinder();
  // On the generated map and no obstacle there.
  bool IsFreeCell(CellPoint cell) const;
  // A seen free cell beside unseen free ground, ring by ring around the centre; (-1, -1) for none.
  CellPoint FindPetSpawnCell(CellPoint centre) const;
  // A tinted quad over the cells from cell to cell + size; null (and only the old one gone) for an empty
  // size.
  IntrusivePtr<SceneNode> ShowAreaRect(CellPoint cell, CellPoint size, uint32_t colour);
  // The round view-zone highlight; a radius of 0.1 or less (or not finite) only removes the old one.
  void ShowViewZone(CellPoint cell, float radius, uint32_t colour);
  void ShowOpticZone(const IntrusivePtr<GameUnit>& unit, CellPoint cell, const IntrusivePtr<Stuff>& optic,
                     bool seen);

  // Players and turns; false (or nothing) for an unknown player or without a turn manager.
  bool OnPlayerQuit(int64_t playerId);
  bool SetPlayerFlags(int64_t playerId, uint8_t flags);
  bool SetPlayerStatus(int64_t playerId, int32_t status);
  bool OnTurnChanged(int64_t playerId, int32_t turnTime, int16_t turnCounter);
  void UpdatePlayerMark(const IntrusivePtr<PlayerItem>& player);
  void ShowDangerousZoneHint(const IntrusivePtr<GameUnit>& unit, bool force);

  // Previews and buttons whose rules come later: for now they only remove what they drew.
  // 0 removes the route preview.
  void ShowRoutePreview(int32_t points);
  // Without a weapon only clears the shot zones.
  void ShowShotZones(const IntrusivePtr<GameUnit>& shooter, CellPoint target,
                     const IntrusivePtr<Stuff>& weapon, bool showRange);
  // Removes the exchange buttons and, unless hide, builds the new ones; true when one was built.
  bool UpdateExchangeButtons(bool hide);
  // Where the hover sends its previews; null: this session's own members.
  std::shared_ptr<HoverPreviews> hoverPreviews;

  // Whether map clicks wait: the packet hold has not passed or a route follower runs.
  bool IsBusy() const;
  // The toolbar's commands and the exchange buttons' click, for the selected own unit on the own turn.
  // True when a mode was chosen or a request sent.
  bool UseToolbarItem(uint16_t protoId, bool alternate);
  // Kinds 0 (kamikaze) and 1 (trap pick-up); true when the request was sent.
  bool UseBonus(int32_t kind);
  static void OnExchangeButtonClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  // Detaches and releases the exchange buttons.
  void RemoveExchangeButtons();

 public:
  // Units, items and traps: the packets that change one unit, its items or a trap; each answers whether
  // it applied the packet.
  // The own side as the trap rules see it.
  BattleSide GetBattleSide() const;
  bool ApplyUnitRecord(int64_t unitId, const UnitEquipmentSummary& summary);
  // A hint byte outside 0..6 shows nothing.
  bool SetUnitActionState(int64_t unitId, int8_t movePoints, int8_t commonPoints, int8_t hintIndex);
  bool OnWeaponSwitched(int64_t unitId);
  bool OnOpticUsed(int64_t unitId, uint16_t opticProtoId, CellPoint target);
  bool OnUnitStuffChanged(int64_t unitId, int64_t itemId);
  bool OnTrapPlaced(int64_t playerId, int16_t team, uint16_t trapProtoId, int64_t trapId, int16_t value);
  // The id of a unit or of a map item; false for neither.
  bool OnUnitEffects(int64_t id, const UnitBattleState& state, uint32_t flags, int8_t source,
                     int8_t armourWear);

 private:
  // Wears the unit's armour; a spent one leaves the container and the armour slot.
  static void WearArmour(GameUnit& unit, int8_t wear);

 public:
  // Shots: the shot packet, the flight of grenades and rockets, the attack check and the blocked-shot line.
  // False for prototype 0 and for an own shooter with nothing in hand; then nothing is held.
  bool OnShot(const ShotRecord& record);
  // Flies the projectile from cell to cell and schedules the splash and the shake; the flight time in ms.
  int32_t AnimateExplosiveShot(CellPoint from, CellPoint to, const WeaponProto& proto);
  // The attack line of the cursor hint for the actor aiming at the cell (empty: nothing to say); sets
  // cursor 19 on a refusal and shows the zones, the blocked-shot line and the cost label.
  std::u16string CheckAttack(const IntrusivePtr<GameUnit>& actor, CellPoint cell);
  // Replaces the red line to the cell that blocks a shot; from.x < 0 only removes it.
  void ShowBlockedShotLine(CellPoint from, CellPoint hit);

 private:
  // An own shooter's action points, ammunition and wear; false when it has nothing in hand.
  bool PayOwnShot(GameUnit& unit, const IntrusivePtr<Stuff>& weapon);

 public:
  // The text, with its markup, of the cursor hint shown as a laid-out node (a unit, a container, a door);
  // empty when the hint is plain text or none. Readers of the screen (the test driver) take it from here.
  std::u16string cursorHintNodeText;
};

}  // namespace qlx
