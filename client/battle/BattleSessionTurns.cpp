/*
 * Applies player and turn events to the battle session: a player leaving, new flags or status for
 * a player, and the hand-over of the turn. The player events find a PlayerItem through
 * turnManager, change it and refresh the player list on gameScreen, which may be absent. The turn
 * change drops what belonged to the previous turn, moves turnPlayerId, announces the new turn and
 * rebuilds fog and route finder. Danger-zone marking runs for the live units as part of that
 * change. An event returns false without a turn manager; the player events also do so for an
 * unknown player.
 */
#include <cstdint>
#include <string>

#include "client/battle/BattleBubble.h"
#include "client/battle/BattleSession.h"
#include "client/battle/ColouredNick.h"
#include "client/battle/DangerZoneRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/MarkManager.h"
#include "client/battle/VisualMap.h"
#include "client/battle/VisualMark.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "engine/core/base/SaturatingMath.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/battle/Map.h"
#include "game/model/ClanFeatures.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr int8_t kTutorialGameType = 0;
constexpr int32_t kTurnLockMs = 500;
constexpr int32_t kLastTeamPenaltyMs = 5000;
constexpr int32_t kMarkActionMode = 5;
constexpr int32_t kOwnRelationValue = 0;
// The newcomer's statistics: battles won, battles fought and games finished.
constexpr size_t kNewcomerStatA = 5;
constexpr size_t kNewcomerStatB = 8;
constexpr size_t kNewcomerStatC = 6;
constexpr int32_t kNewcomerBattles = 20;
constexpr const char* kCounterSound = "/sound/leave.ogg";
constexpr const char* kOwnTurnSound = "/sound/startround.ogg";
constexpr const char* kObjectiveName = "objective";

// Statistic 5 must be zero, and then either of the other two conditions is enough. With 35 in
// statistic 8 and 0 in statistic 6 the player still counts as a newcomer; with 35 and 2 no longer.
bool IsNewcomer(const Player& player) {
  return player.statistics[kNewcomerStatA] == 0 &&
         (player.statistics[kNewcomerStatB] < kNewcomerBattles || player.statistics[kNewcomerStatC] == 0);
}

// Shows the battle screen's objective line with the text and hides the debug line.
void ShowObjective(GameScreen& screen, const std::u16string& text) {
  if (const IntrusivePtr<GUIComponent> objective = screen.GetComponent(kObjectiveName)) {
    objective->SetCaptionText(text);
    if (!objective->IsVisible()) objective->SetVisible(true);
  }
  if (screen.debugLabel) screen.debugLabel->SetVisible(false);
}

std::u16string NickOf(const PlayerItem& item) {
  return item.player ? Utf8ToWide(item.player->GetNick()) : std::u16string();
}

}  // namespace

bool BattleSession::OnPlayerQuit(int64_t playerId) {
  if (!turnManager) return false;
  const IntrusivePtr<PlayerItem> item = turnManager->FindPlayer(playerId);
  if (!item) return false;
  GameClient& client = GameClient::Instance();
  if (client.IsOwnPlayer(playerId)) CloseOverlayScreens();
  if (gameScreen) {
    gameScreen->ShowGameMessage(
        FormatText(Localize(u"$hierarchy.Screen.Game.playerquit"), {StripAllMarkup(NickOf(*item))}));
  }
  // The off-map cell is set before the update because UpdatePlayerMark hands the item as it stands
  // to the mark manager.
  item->mapMark = CellPoint(-1, -1);
  UpdatePlayerMark(item);
  turnManager->RemovePlayer(playerId);
  // Asked after RemovePlayer, so the player who just left no longer counts towards the teams that
  // remain.
  if (turnManager->IsSingleTeam() && gameParams.gameType != kTutorialGameType) {
    if (client.IsOwnPlayer(turnPlayerId) && gameScreen)
      ShowObjective(*gameScreen, Localize(u"$hierarchy.Screen.Game.CanCollectItems"));
    const IntrusivePtr<Player>& own = client.GetPlayer();
    // The deduction goes to the own player's item whoever has the turn: 30000 ms left becomes
    // 25000. There is no item if the own player is the one who quit, as he was removed above.
    if (const IntrusivePtr<PlayerItem> ownItem = own ? turnManager->FindPlayer(own->id) : nullptr)
      ownItem->timeLeft = SaturatingSub(ownItem->timeLeft, kLastTeamPenaltyMs);
  }
  if (gameScreen) gameScreen->UpdatePlayerList();
  return true;
}

bool BattleSession::SetPlayerFlags(int64_t playerId, uint8_t flags) {
  const IntrusivePtr<PlayerItem> item = turnManager ? turnManager->FindPlayer(playerId) : nullptr;
  if (!item) return false;
  // The value replaces the old flags as a whole; bits missing from the new value are lost, not
  // kept.
  item->battleFlags = flags;
  if (gameScreen) gameScreen->UpdatePlayerList();
  return true;
}

bool BattleSession::SetPlayerStatus(int64_t playerId, int32_t status) {
  const IntrusivePtr<PlayerItem> item = turnManager ? turnManager->FindPlayer(playerId) : nullptr;
  if (!item) return false;
  item->status = status;
  if (gameScreen) gameScreen->UpdatePlayerList();
  return true;
}

// An unknown playerId does not stop the change: turnPlayerId still moves and the state is still
// reset, but no time is stored and no announcement is made.
bool BattleSession::OnTurnChanged(int64_t playerId, int32_t turnTime, int16_t turnCounter) {
  if (!turnManager) return false;
  // The sound marks a change of the counter, so a second call with the same turnCounter stays
  // silent.
  if (turnCounter != dangerZoneDepth) {
    dangerZoneDepth = turnCounter;
    SoundPlayerRegistry::Get().play(kCounterSound);
  }
  // Clan bonus choices do not carry over into the next turn.
  usedClanBonus = -1;
  pendingClanBonus = -1;
  // Runs after dangerZoneDepth has its new value. Passing false for force leaves a bubble that a
  // unit already shows as it is, so hints do not pop up again at each turn.
  if (dangerZoneDepth != 0 && unitManager) {
    GameUnitManager::UnitList live;
    unitManager->CollectLiveUnits(0, live);
    for (const IntrusivePtr<GameUnit>& unit : live) ShowDangerousZoneHint(unit, false);
  }
  ClearPendingAction();
  ShowRoutePreview(0);
  // View zones added by OnOpticUsed last until the turn changes. They are dropped before
  // RebuildFog, so that the rebuild starts without them.
  opticViewZones.clear();
  RebuildFog(true);

  GameClient& client = GameClient::Instance();
  // Must be read before turnPlayerId is overwritten below; afterwards the previous holder of the
  // turn is unknown.
  const bool wasOwn = client.IsOwnPlayer(turnPlayerId);
  const IntrusivePtr<PlayerItem> next = turnManager->FindPlayer(playerId);
  if (next) next->timeLeft = turnTime;
  turnPlayerId = playerId;
  if (gameScreen) gameScreen->UpdatePlayerList();
  const bool ownTurn = client.IsOwnPlayer(playerId);
  // Overlays close when the own turn begins and when it ends. A change between two other players
  // leaves them open.
  if (wasOwn || ownTurn) CloseOverlayScreens();

  if (next && gameParams.gameType != kTutorialGameType) {
    std::u16string text;
    if (ownTurn) {
      LockInput(kTurnLockMs);
      // The window asks for attention only while the application is inactive; a player already
      // looking at the battle gets just the sound and the text.
      if (!Core::Instance().IsActive()) client.SetWindowAttention(true);
      text = Localize(u"$hierarchy.gamehint.youturn");
      SoundPlayerRegistry::Get().play(kOwnTurnSound);
      SelectNextUnit(true, true);
    } else {
      text = FormatText(Localize(u"$hierarchy.gamehint.otherturn"),
                        {BuildColouredNick(NickOf(*next), next->colour)});
    }
    if (gameScreen) {
      gameScreen->ShowBanner(text, 0);
      gameScreen->ShowGameMessage(text);
      const IntrusivePtr<Player>& own = client.GetPlayer();
      // A newcomer also gets the objective line, made of the prefix, the same text as the banner
      // and, in another player's turn, the request to wait.
      if (own && IsNewcomer(*own)) {
        std::u16string objective = Localize(u"$hierarchy.gamehint.objective") + text;
        if (!ownTurn) objective += Localize(u"$hierarchy.gamehint.waitturn");
        ShowObjective(*gameScreen, objective);
      }
    }
  }

  // From here on the steps also run for the tutorial game type and for an unknown player, which
  // skip the announcement above.
  if (gameScreen) gameScreen->SetTurnState(ownTurn);
  RebuildRouteFinder();
  // Mark mode survives a turn change; other action modes fall back to 0.
  if (actionMode != kMarkActionMode) SetActionMode(0, 0);
  // Comes after SelectNextUnit, so a selection it made is the one shown. Without a selected unit
  // the screen receives null.
  if (gameScreen)
    gameScreen->SetCurrentUnit(
        selectedUnitId != 0 && unitManager ? unitManager->FindActiveUnit(selectedUnitId) : nullptr);
  return true;
}

void BattleSession::UpdatePlayerMark(const IntrusivePtr<PlayerItem>& player) {
  if (player && markManager) markManager->SetPlayerMark(*player);
}

// The highlight is set for a unit of any relation, the bubble only for own units. With force, a
// bubble already shown is replaced, which renews its percentage.
void BattleSession::ShowDangerousZoneHint(const IntrusivePtr<GameUnit>& unit, bool force) {
  // Nothing after the battle ended, as with every player and turn operation.
  if (!unit || !turnManager) return;
  auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get());
  if (visual == nullptr) return;
  const CellPoint cell = unit->GetCell();
  const Map* map = visualMap ? visualMap->GetMap().get() : nullptr;
  // The cell is checked against both the map and its ground matrix, because AtCell below is
  // reached only when this is true; off the map the ground value passed on is 0.
  const bool onMap = map != nullptr && map->IsValidCell(cell) && map->GetGround().IsInsideCell(cell);
  const bool own = unit->GetRelation() == kOwnRelationValue;
  const int32_t state =
      DangerZoneState(onMap, onMap ? map->GetGround().AtCell(cell) : 0, IsInDangerZone(cell), own);
  visual->SetHighlight(state);
  if (!own) return;
  // State 1 is the one that carries a bubble. In any other state a bubble left from an earlier
  // call is taken away.
  if (state != 1) {
    visual->ShowHintBubble(nullptr);
    return;
  }
  if (visual->GetHintBubble() && !force) return;
  int32_t bleeding = 0;
  const IntrusivePtr<Player>& ownPlayer = GameClient::Instance().GetPlayer();
  const IntrusivePtr<PlayerItem> ownItem =
      ownPlayer && turnManager ? turnManager->FindPlayer(ownPlayer->id) : nullptr;
  const int32_t feature = ClanFeatureIndexByName("b_bleeding");
  // The sign is tested before the cast: a negative index turned into size_t would reach far beyond
  // the array. A missing item or feature leaves the level at 0.
  if (ownItem && feature >= 0) bleeding = ownItem->clanFeatures.pairs[static_cast<size_t>(feature)].level;
  const std::u16string text = FormatText(Localize(u"$hierarchy.gamehint.dangerouszone"),
                                         {DangerPercent(clanFeaturesAllowed, bleeding)});
  visual->ShowHintBubble(MakeMapBubble(text, false));
}

}  // namespace qlx
