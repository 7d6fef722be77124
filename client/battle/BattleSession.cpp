/*
 * Runs one battle on the client: it holds the battle's managers, screen references, timers and
 * packet queue, and drives them from Update. Update needs a game screen; it advances the script,
 * the map view and the side effects, applies one queued packet, then makes the periodic checks for
 * walks, the turn's end, chat, the map checksum and the leave offer. Reset returns the session to
 * its empty state and gives back the quit handler and log that the constructor saved. Two clocks
 * are in use: packets, walks, birds and the turn's end follow the game timer, while input locks,
 * server waits, the checksum and the leave offer follow the system timer.
 */
#include "client/battle/BattleSession.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/battle/BattleMapView.h"
#include "client/battle/BattleTutorial.h"
#include "client/battle/BirdManager.h"
#include "client/battle/GameMenuScreen.h"
#include "client/battle/GameScreen.h"
#include "client/battle/MarkManager.h"
#include "client/battle/SoundSurround.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualPetManager.h"
#include "client/battle/VisualUnit.h"
#include "client/net/DataGram.h"
#include "client/net/GameClient.h"
#include "client/net/ScreenPort.h"
#include "client/net/chat/ChatChannelKeys.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/SendSay.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/GameScript.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/battle/MapDynamicObjectManager.h"
#include "game/battle/RouteManager.h"
#include "game/battle/TrapManager.h"
#include "game/model/ClanDataStorage.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr int32_t kActivateLockMs = 500;
constexpr int64_t kBirdCheckMs = 15000;
constexpr int64_t kStallCheckMs = 50;
// A walk without a step for longer than this has stalled.
constexpr int64_t kStalledWalkMs = 600;
constexpr int32_t kMapMarkActionMode = 5;
constexpr int64_t kEndTurnCheckMs = 1000;
constexpr int64_t kDeadUnitHoldMs = 100;
constexpr int64_t kChecksumDelayMs = 5000;
constexpr int64_t kLeaveOfferDelayMs = 2000;
constexpr int64_t kLeaveOfferEndMs = 30000;
constexpr float kChatLineWidth = 600.0f;
// The unit parameter of the maximum hit points.
constexpr int32_t kMaxHitPointsParameter = 2;
constexpr int32_t kBothPools = 2;
constexpr int32_t kOwnRelation = 0;

// The two clocks must not be mixed: a time stored from one can only be compared with the same one.
int64_t SessionGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }
int64_t SessionSystemNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

bool IsTopScreenNamed(const char* name) {
  const GUIManager* gui = GUIManager::Peek();
  if (gui == nullptr) return false;
  const IntrusivePtr<Screen> top = gui->GetTopScreen();
  return top && top->GetName() == name;
}

// The open leave offer: the popup that the attack answers; null when none is open.
IntrusivePtr<PopupScreen> FindLeaveOffer() {
  const GUIManager* gui = GUIManager::Peek();
  if (gui == nullptr) return nullptr;
  for (const IntrusivePtr<Screen>& screen : gui->GetScreenList()) {
    if (!screen->IsPopup()) continue;
    const IntrusivePtr<PopupScreen> popup = DynamicPointerCast<PopupScreen>(screen);
    // The offer is recognised by its yes callback, so that callback must not be given to other
    // popups.
    if (popup && popup->GetYesCallback() == &BattleSession::OnAttackPopupYes) return popup;
  }
  return nullptr;
}

// The own player's count of attack abilities; 0 without a player.
int8_t OwnAttackAbilities() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  return player ? player->attackValue1 : int8_t{0};
}

// Takes the pointer by reference and clears it, so a second call on the same member does nothing.
void ExpireAndRelease(IntrusivePtr<SceneNode>& node) {
  if (!node) return;
  node->Expire(true);
  node = nullptr;
}

}  // namespace

BattleSession::BattleSession() {
  Core& core = Core::Instance();
  // Both are saved here and put back by Reset.
  savedQuitHandler = core.GetQuitHandler();
  savedLog = LogHolder::Instance().GetLog();
  // The handler captures nothing and looks the session up on each call, so it is harmless when
  // activation comes after the session is gone.
  core.SetActivateHandler([] {
    if (BattleSession* session = BattleSession::Peek()) session->OnActivate();
  });
}

BattleSession::~BattleSession() { Reset(); }

// Also run by the destructor, so the engine singletons are reached through Peek: one that no
// longer exists is skipped instead of being created again.
void BattleSession::Reset() {
  BattleHintFlags* hints = Singleton<BattleHintFlags>::Peek();
  if (hints != nullptr) hints->equipHintShown = false;
  tutorialStep = 0;
  weaponSwitchPaid = false;
  fogDirty = false;
  tutorialFinishTime = 0;
  isSpectator = false;
  clanFeaturesAllowed = false;
  battleStartTime = 0;
  startReceivedTime = 0;

  if (Core* core = Core::Peek()) core->SetQuitHandler(savedQuitHandler);

  routePreviewValid = false;
  inputLockUntil = 0;
  opticJustUsed = false;
  replyWaitUntil = 0;
  mapCrc = 0;
  leavePopupPending = false;
  hotItemIds.clear();
  mapMarksSent = 0;

  if (savedLog) {
    if (LogHolder* holder = LogHolder::Peek()) holder->SetLog(savedLog);
  }

  RemoveExchangeButtons();

  ownTeam = 0;
  dangerZoneDepth = 0;
  packetQueue.SetHoldUntil(0);
  battleRunning = false;
  selectedUnitId = 0;
  turnPlayerId = 0;

  // Releases only this session's references; an object held elsewhere lives on.
  passabilityMatrix = nullptr;
  gameScreen = nullptr;

  if (SceneGraph* graph = SceneGraph::Peek()) graph->ClearLayerRange(0, 90);

  mapObjectManager = nullptr;
  unitManager = nullptr;
  turnManager = nullptr;
  trapManager = nullptr;
  clanStorage = nullptr;
  birdManager = nullptr;
  petManager = nullptr;
  markManager = nullptr;
  soundSurround = nullptr;
  script = nullptr;

  // These nodes are expired as well as released, since dropping the pointer alone would not remove
  // a node that the scene still holds.
  ExpireAndRelease(apTextNode);
  ExpireAndRelease(areaNode);
  ExpireAndRelease(areaNode2);
  ExpireAndRelease(highlightNode);

  if (BattleMapView* view = Singleton<BattleMapView>::Peek()) view->Reset();

  opticViewZones.clear();
}

// The new end replaces the old one, so a short lock set during a longer one shortens it.
void BattleSession::LockInput(int32_t ms) { inputLockUntil = SessionSystemNow() + ms; }

bool BattleSession::IsInputLocked() const { return SessionSystemNow() < inputLockUntil; }

void BattleSession::WaitForServer(int32_t ms) { replyWaitUntil = SessionSystemNow() + ms; }

bool BattleSession::IsWaitingForServer() const { return SessionSystemNow() < replyWaitUntil; }

// Input stays locked for half a second after the window becomes active, and the call for attention
// is switched off.
void BattleSession::OnActivate() {
  LockInput(kActivateLockMs);
  GameClient::Instance().SetWindowAttention(false);
}

// The answer is false in every case; with a game screen present the request is passed on to the
// game menu's exit handler.
bool BattleSession::OnExitRequest() {
  CloseOverlayScreens();
  if (gameScreen) GameMenuScreen::OnExit(nullptr, 0, 0);
  return false;
}

void BattleSession::CloseOverlayScreens() {
  // The action mode is reset first, and only while the battle runs.
  if (battleRunning) SetActionMode(0, 0);
  // Popups go first, from the top until none is found, then the overlay screens by name. The popup
  // loop relies on PopScreen taking the found screen off.
  GUIManager* gui = GUIManager::Peek();
  if (gui == nullptr) return;
  while (const IntrusivePtr<Screen> popup = gui->FindTopPopup()) gui->PopScreen(popup);
  for (const std::string_view name : OverlayScreenNames) {
    if (const IntrusivePtr<Screen> screen = gui->FindScreen(std::string(name))) gui->PopScreen(screen);
  }
}

void BattleSession::ClearPendingAction() { pendingAction = nullptr; }

// Expires the nodes before the list forgets them and turns the matching hint off, so that flag and
// markers stay in step.
void BattleSession::ClearMarkerNodes() {
  for (const IntrusivePtr<SceneNode>& node : containerMarkerNodes) {
    if (node) node->Expire(true);
  }
  containerMarkerNodes.clear();
  BattleHintFlags::Instance().containerHintEnabled = false;
}

void BattleSession::ClearEnemyMarkerNodes() {
  for (const IntrusivePtr<SceneNode>& node : enemyMarkerNodes) {
    if (node) node->Expire(true);
  }
  enemyMarkerNodes.clear();
  BattleHintFlags::Instance().enemyHintEnabled = false;
}

void BattleSession::QueuePacket(const IntrusivePtr<DataGram>& packet) { packetQueue.Push(packet); }

bool BattleSession::HasPacket(int16_t id) const { return packetQueue.Has(id); }

void BattleSession::ClearPacketQueue() { packetQueue.Clear(); }

// The hold is compared with game time, so whoever sets it must use the game timer too.
bool BattleSession::ProcessNextPacket() { return packetQueue.ProcessNext(SessionGameNow()); }

void BattleSession::Update() {
  if (!gameScreen) return;
  if (script && script->IsInitialized()) script->Update();
  // Sampled once for the steps that take a time; the walk and turn checks read the clock again
  // after the packet has been applied.
  const int64_t gameNow = SessionGameNow();
  const int64_t systemNow = SessionSystemNow();
  BattleMapView::Instance().Update();
  UpdateBirds(gameNow);
  if (petManager) petManager->Update();
  if (soundSurround) soundSurround->Update();
  ProcessNextPacket();
  // Comes after the packet, whose handler may have used up the last step, and before
  // CheckAutoEndTurn, which waits for a null pending action when the time is up.
  if (pendingAction && !pendingAction->HasStepsLeft()) ClearPendingAction();
  CheckStalledWalks();
  CheckAutoEndTurn();
  ShowNewChatLines();
  CheckMapChecksum(systemNow);
  UpdateLeaveOffer(systemNow);
  BattleTutorial(*this).CheckFinish(systemNow);
}

void BattleSession::UpdateBirds(int64_t gameNow) {
  if (!birdManager || !visibilityMatrix) return;
  BattleUpdateMemory& memory = BattleUpdateMemory::Instance();
  // The search for weak units runs at most once in 15 seconds, but the birds themselves are
  // updated on each call below.
  if (gameNow - memory.lastBirdCheck > kBirdCheckMs) {
    memory.lastBirdCheck = gameNow;
    if (unitManager) {
      for (const IntrusivePtr<GameUnit>& unit : unitManager->GetUnits()) {
        if (!unit || unit->GetState().hitPoints < 1) continue;
        // Integer division rounds down: with a maximum of 25 hit points the limit is 12, so a unit
        // with 12 attracts birds and one with 13 does not.
        const int32_t half = unit->GetStats().GetRounded(kMaxHitPointsParameter) / 2;
        if (unit->GetState().hitPoints > half) continue;
        const CellPoint cell = unit->GetCell();
        // Units on cells marked 0 in the visibility matrix are passed over, so birds do not give
        // away a hidden unit. The bounds check has to come before the read.
        if (!visibilityMatrix->IsInsideCell(cell) || visibilityMatrix->AtCell(cell) == 0) continue;
        birdManager->AttractTo(cell);
      }
    }
  }
  birdManager->Update();
}

// Puts units back to the standing pose when their walk has gone without a new step for more than
// 600 ms. If that happens during the own player's move, the pending route is dropped and routing
// is rebuilt.
void BattleSession::CheckStalledWalks() {
  const int64_t now = SessionGameNow();
  if (now - lastStallCheck < kStallCheckMs) return;
  lastStallCheck = now;
  if (!unitManager) return;
  const IntrusivePtr<GameUnit> selected =
      selectedUnitId != 0 ? unitManager->FindUnit(selectedUnitId) : nullptr;
  // True only in the own player's turn with a living reference to an own selected unit.
  const bool ownMove = GameClient::Instance().IsOwnPlayer(turnPlayerId) && selected != nullptr &&
                       selected->GetRelation() == kOwnRelation;
  const bool followerRunning = pendingAction != nullptr && pendingAction->HasStepsLeft();
  bool stopped = false;
  for (const IntrusivePtr<GameUnit>& unit : unitManager->GetUnits()) {
    if (!unit || unit->GetState().hitPoints <= 0) continue;
    auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get());
    // State 1 is the walking pose, which the reset below replaces with 0.
    if (visual == nullptr || visual->GetFace()->GetDirection().state != 1) continue;
    if (now - visual->GetWalkStart() <= kStalledWalkMs) continue;
    // A unit whose route still has steps is not stalled but waiting for the next one, so its timer
    // starts anew instead of the walk being stopped.
    if (ownMove && followerRunning && pendingAction->GetUnitId() == unit->GetUnitId()) {
      visual->SetWalkStart(now);
      continue;
    }
    visual->SetDirection(FacePose{visual->GetFace()->GetDirection().direction, 0});
    stopped = stopped || ownMove;
  }
  // Stopping other units, outside an own move, leaves the pending action and the routes alone.
  if (!stopped) return;
  ClearPendingAction();
  // The distance wave still starts where the walk began; the next click routes from the unit's cell.
  RebuildRouteFinder();
  // The map mark mode survives, as it does not depend on the walk that was stopped.
  if (actionMode != kMapMarkActionMode) SetActionMode(0, 0);
}

// Ends the own player's turn when its time has run out or no action points are left, looking at
// most once a second.
void BattleSession::CheckAutoEndTurn() {
  const int64_t now = SessionGameNow();
  BattleUpdateMemory& memory = BattleUpdateMemory::Instance();
  GameClient& client = GameClient::Instance();
  if (now - memory.lastEndTurnCheck < kEndTurnCheckMs || !client.IsOwnPlayer(turnPlayerId)) return;
  // Stamped only in an own turn, so the first check of a new turn need not wait for the interval.
  memory.lastEndTurnCheck = now;
  if (!turnManager) return;
  const IntrusivePtr<PlayerItem> player = turnManager->FindPlayer(turnPlayerId);
  if (!player) return;
  // Without a unit manager or units the sum stays 0, which counts as having no points left.
  int32_t points = 0;
  if (unitManager) {
    GameUnitManager::UnitList units;
    unitManager->CollectPlayerUnits(turnPlayerId, units);
    for (const IntrusivePtr<GameUnit>& unit : units) points += unit->GetActionPoints(kBothPools);
  }
  // Time running out ends the turn under whatever screen is open, but lets a pending action
  // finish. Having no points ends it only with the game screen on top, so an open window delays
  // it.
  if (player->timeLeft <= 0 && !pendingAction) {
    SendEndTurn();
  } else if (points == 0 && IsTopScreenNamed("GameScreen")) {
    SendEndTurn();
  }
}

// Starts the leaving of units without hit points; it does not take them off the manager's list.
void BattleSession::RemoveDeadUnits() {
  if (!unitManager) return;
  bool ownFell = false;
  for (const IntrusivePtr<GameUnit>& unit : unitManager->GetUnits()) {
    // A unit with a leave time is already on its way out and is not started again.
    if (!unit || unit->GetState().hitPoints > 0 || unit->GetLeaveTime() != 0) continue;
    unit->PlayLeaveEffects();
    // Holds back further packets for 100 ms of game time. Several units falling together do not
    // add up, as each sets the hold anew.
    packetQueue.SetHoldUntil(SessionGameNow() + kDeadUnitHoldMs);
    if (selectedUnitId != 0 && unit->GetUnitId() == selectedUnitId) {
      if (gameScreen) gameScreen->SetCurrentUnit(nullptr);
      selectedUnitId = 0;
    }
    if (unit->GetRelation() == kOwnRelation) ownFell = true;
  }
  // Done once after the loop, however many own units fell.
  if (ownFell) CloseOverlayScreens();
}

void BattleSession::ShowNewChatLines() {
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  const IntrusivePtr<MSGData> message = chat.ProcessQueue();
  // Trade messages are not shown in the battle. Only one message is handled per call, so a burst
  // of chat spreads over several updates.
  if (!message || message->Kind() == kChatTrade || !gameScreen) return;
  std::vector<std::u16string> lines;
  message->Format(lines, kChatLineWidth, 0, true, chat.GetOwnNick());
  for (const std::u16string& line : lines) gameScreen->ShowGameMessage(line);
}

void BattleSession::CheckMapChecksum(int64_t systemNow) {
  // A checksum of 0 means that there is nothing to compare.
  if (mapCrc == 0 || systemNow - startReceivedTime <= kChecksumDelayMs) return;
  // A missing map counts as 0 and so differs from any checksum that gets this far.
  const uint32_t generated = visualMap ? visualMap->GetCheckValue() : 0;
  // With another screen on top the comparison is simply repeated on a later update, so the warning
  // is put off, not lost.
  if (generated == mapCrc || !IsTopScreenNamed("GameScreen")) return;
  // Clearing the value makes the warning appear once only.
  mapCrc = 0;
  const std::string text =
      "Warning: Map generator CRC error.\nSetting id: " + std::to_string(gameParams.mapSettingId) +
      ", Gen: " + std::to_string(gameParams.seed);
  ScreenPortRegistry::Get().ShowMessagePopup(Utf8ToWide(text), true, true);
}

// Shows the leave offer from 2 seconds after the battle's start and settles it at 30 seconds.
// While the offer is pending, a popup that has vanished is opened again.
void BattleSession::UpdateLeaveOffer(int64_t systemNow) {
  if (!leavePopupPending || systemNow - battleStartTime <= kLeaveOfferDelayMs) return;
  const bool canAttack = OwnAttackAbilities() > 0;
  if (systemNow - battleStartTime >= kLeaveOfferEndMs) {
    CloseOverlayScreens();
    leavePopupPending = false;
    // Silence counts as yes for a player who can attack; otherwise the offer just closes.
    if (canAttack) OnAttackPopupYes(nullptr);
    return;
  }
  GUIManager& gui = GUIManager::Instance();
  IntrusivePtr<PopupScreen> popup = FindLeaveOffer();
  const bool opened = !popup;
  if (opened) {
    // Other overlays are closed before the popup is pushed, as closing them afterwards would take
    // the offer away too.
    CloseOverlayScreens();
    popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
    popup->SetMessage(
        Localize(canAttack ? u"$hierarchy.attack.leavepopup1" : u"$hierarchy.attack.leavepopup2"), 1, 0);
    popup->SetYesCallback(&BattleSession::OnAttackPopupYes);
    popup->SetNoCallback(&BattleSession::OnLeavePopupNo);
    gui.PushScreen(popup, 0, true);
  }
  // Whole seconds, rounded down: 2500 ms after the start 27500 ms remain and 27 is shown.
  const int32_t seconds = static_cast<int32_t>((battleStartTime + kLeaveOfferEndMs - systemNow) / 1000);
  BattleUpdateMemory& memory = BattleUpdateMemory::Instance();
  // A popup opened now shows its countdown at once, even when the last offer ended on the same second.
  if (!opened && seconds == memory.lastCountdown) return;
  memory.lastCountdown = seconds;
  const std::u16string countdown = u"#{!0xFFFF0000} (" + Utf8ToWide(std::to_string(seconds)) + u")";
  // The countdown stands on the button whose answer is taken when the time runs out.
  if (canAttack) {
    popup->SetYesCaption(Localize(u"$hierarchy.yes") + countdown);
  } else {
    popup->SetNoCaption(Localize(u"$hierarchy.no") + countdown);
  }
}

// Static callbacks receive no session and look it up, so an answer given after the battle's end
// changes nothing here.
void BattleSession::OnLeavePopupNo(const IntrusivePtr<GUIScreen>&) {
  if (BattleSession* session = Peek()) session->leavePopupPending = false;
}

void BattleSession::OnAttackPopupYes(const IntrusivePtr<GUIScreen>&) {
  // The offer is marked as settled first, or the next update would open it again.
  if (BattleSession* session = Peek()) session->leavePopupPending = false;
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  const std::string nick = player ? player->GetNick() : std::string();
  // SendSay needs the variable, but its result is not looked at.
  bool blocked = false;
  SendSay(std::string(), u"/attack " + Utf8ToWide(nick), blocked, false);
}

// The zone closes in on a square with the map's longer side, in which the map lies centred. On a
// 20 by 10 map rows are shifted by 5, so depth 5 covers columns 0 to 4 and 15 to 19 but no whole
// row; depth 6 is the first to take rows 0 and 9.
bool BattleSession::IsInDangerZone(CellPoint cell) const {
  if (dangerZoneDepth == 0 || !visualMap || !visualMap->GetMap()) return false;
  const Map& map = *visualMap->GetMap();
  if (!map.IsValidCell(cell)) return false;
  const int32_t width = map.GetWidth();
  const int32_t height = map.GetHeight();
  const int32_t side = std::max(width, height);
  const int32_t x = int32_t(cell.x) + (side - width) / 2;
  const int32_t y = int32_t(cell.y) + (side - height) / 2;
  const int32_t depth = dangerZoneDepth;
  return x < depth || y < depth || x > side - depth - 1 || y > side - depth - 1;
}

CellPoint BattleSession::GetMapSize() const {
  // Callers get 0, 0 while no map is loaded and must not divide by the result unchecked.
  if (!visualMap || !visualMap->GetMap()) return CellPoint(0, 0);
  return CellPoint(visualMap->GetMap()->GetWidth(), visualMap->GetMap()->GetHeight());
}

}  // namespace qlx
