/*
 * Refreshes three parts of the battle screen: the action point display, the hover hint for
 * swapping weapons and the player list. Choosing a unit and hovering the swap control both end in
 * ShowActionPoints, which writes the icon and counter captions; the hover also sets keyframes on
 * the second weapon's frame and hint. The player list is rebuilt from scratch on each call, first
 * into playerLines and turnLineIndex, then into the list widget, whose plate is resized last.
 * Battle state is read from the shared BattleSession, and the hud widgets are checked for null
 * because they may be absent.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "client/battle/BattlePanelRules.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/gui/text/MeasureText.h"
#include "engine/gui/widget/GUIList.h"
#include "engine/scene/node/Keyframe.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr int32_t kPanelSwitchCostKind = 6;
constexpr const char* kSwapHintSound = "/sound/window_moves_in.ogg";
constexpr const char* kSecondWeaponFrame = "weaponslot2frame";
constexpr int64_t kFrameSlideMs = 150;
constexpr float kFrameUpY = -82.0f;
constexpr float kFrameDownY = -2.0f;
constexpr float kFrameZ = 5.0f;
// Both fade times count from the same clock reading as the frame's slide. The slide ends at 150
// ms, so the hint stays hidden for another 350 ms and then takes 200 ms to appear.
constexpr int64_t kHintFadeFromMs = 500;
constexpr int64_t kHintFadeToMs = 700;
constexpr int32_t kPanelFlagGameType = 2;
// What a line keeps free at the list's right edge, and what the turn timer puts in front of the turn line
// at its widest.
constexpr float kPlayerLineMargin = 6.0f;
constexpr std::u16string_view kWidestTurnTimer = u"#{!0xFFFF4400}? 00:00 ";
// What the player list's plate shows below its last line.
constexpr float kPlatePadding = 4.0f;

GameScreen* PanelScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<GameScreen*>(sender->GetScreen()) : nullptr;
}

IntrusivePtr<Keyframe> PanelKeyAt(int64_t time) { return MakeIntrusive<Keyframe>(time); }

// The plate under a list (the picture of the component holding it, as tall as the list in the layout) holds
// the lines it shows from the list's top down, and no empty rows below them.
void FitPlateToLines(const GUIList& list) {
  const IntrusivePtr<GUIComponent> root = list.GetRoot();
  GUIComponent* holder = root ? root->GetParent() : nullptr;
  KeyframeNode* plate = holder != nullptr ? holder->GetNode().get() : nullptr;
  // The line height is a divisor below, so a list without a positive one leaves the plate as it
  // was.
  if (plate == nullptr || list.GetLineHeight() <= 0.0f) return;
  // Rows are capped at what the list's height can hold. With a height of 100 and lines of 20,
  // three lines give 3 rows and a plate of 3 * 20 + 4 = 64, while eight lines give 5 rows and 104.
  const float rows =
      std::min(static_cast<float>(list.GetLineCount()), list.GetHeight() / list.GetLineHeight());
  // Works on a copy of the current properties so that everything except the height, bound height
  // and vertical anchor is handed back unchanged.
  VisualProperties looks = *plate->GetVisualProperties();
  looks.height = rows * list.GetLineHeight() + kPlatePadding;
  looks.boundheight = looks.height;
  looks.anchory = list.GetHeight() / 2.0f;
  plate->SetVisualProperties(looks);
}

}  // namespace

// Mode 0 and cost 0 clear any cost preview left in the caption by the previous unit.
void GameScreen::SetCurrentUnit(const IntrusivePtr<GameUnit>& unit) {
  hud.ShowUnit(unit);
  ShowActionPoints(unit, 0, 0);
  BattleSession::Instance().OnTutorialEquip(unit);
}

// A null unit leaves the old captions standing. The counter is visible only during the own
// player's turn, yet both captions are written on any turn, so the text is already current when
// the counter is shown again.
void GameScreen::ShowActionPoints(const IntrusivePtr<GameUnit>& unit, int32_t mode, int32_t cost) {
  if (!unit) return;
  const BattleSession& session = BattleSession::Instance();
  if (hud.apCounter) hud.apCounter->SetVisible(GameClient::Instance().IsOwnPlayer(session.turnPlayerId));
  const ActionPointCaption caption = BuildActionPointCaption(
      unit->GetActionPoints(0), unit->GetActionPoints(1), unit->GetActionPoints(3), mode, cost);
  if (hud.apIcons) hud.apIcons->SetCaptionText(caption.icons);
  if (hud.apCounter) hud.apCounter->SetCaptionText(caption.counter);
}

// Does nothing unless the selected unit is the player's own and still found as active. Showing
// previews the switch cost in the action point caption; hiding calls the same path with cost 0,
// which takes the preview away.
void GameScreen::ShowSwapWeaponHint(bool show) {
  const BattleSession& session = BattleSession::Instance();
  if (!GameClient::Instance().IsOwnUnit(session.selectedUnitId) || !session.unitManager) return;
  const IntrusivePtr<GameUnit> unit = session.unitManager->FindActiveUnit(session.selectedUnitId);
  if (!unit) return;
  ShowActionPoints(unit, 0, show ? int32_t(unit->GetActionCost(kPanelSwitchCostKind)) : 0);
  if (show) SoundPlayerRegistry::Get().play(kSwapHintSound);
  int64_t t = 0;
  if (const IntrusivePtr<GUIComponent> frame = GetComponent(kSecondWeaponFrame); frame && frame->GetNode()) {
    const IntrusivePtr<KeyframeNode>& node = frame->GetNode();
    // Drops keys of an earlier slide first, so that quick moves in and out of the control don't
    // queue up opposing slides.
    node->ClearKeyframes();
    t = node->Now();
    // Only x is carried over from the present position; y goes to one of two fixed heights, -82 or
    // -2, and z is fixed, so repeated hovers can't make the frame drift.
    const Vector3f at = *node->GetPosition();
    IntrusivePtr<Keyframe> key = PanelKeyAt(t + kFrameSlideMs);
    key->SetPosition(Vector3f(at.x, show ? kFrameUpY : kFrameDownY, kFrameZ));
    node->AddKeyframe(key);
  }
  if (hud.weaponSlot2Hint && hud.weaponSlot2Hint->GetNode()) {
    const IntrusivePtr<KeyframeNode>& node = hud.weaponSlot2Hint->GetNode();
    node->ClearKeyframes();
    // The hint is made transparent in both cases. On leaving no key follows, so it vanishes at
    // once instead of fading out.
    node->SetAlpha(0);
    if (show) {
      IntrusivePtr<Keyframe> from = PanelKeyAt(t + kHintFadeFromMs);
      // Both keys use white and differ only in the top byte, alpha, so the fade doesn't tint the
      // picture.
      from->SetColor(0x00FFFFFFu);
      node->AddKeyframe(from);
      IntrusivePtr<Keyframe> to = PanelKeyAt(t + kHintFadeToMs);
      to->SetColor(0xFFFFFFFFu);
      node->AddKeyframe(to);
    }
  }
}

void GameScreen::OnSwapWeaponMouseIn(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (GameScreen* screen = PanelScreenOf(sender)) screen->ShowSwapWeaponHint(true);
}

void GameScreen::OnSwapWeaponMouseOut(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (GameScreen* screen = PanelScreenOf(sender)) screen->ShowSwapWeaponHint(false);
}

// Collects the lines before touching the widget, so playerLines and turnLineIndex are valid even
// when there is no list to show them. Without a turn manager no players are collected and an
// existing list ends up empty.
void GameScreen::UpdatePlayerList() {
  turnLineIndex = -1;
  playerLines.clear();
  const BattleSession& session = BattleSession::Instance();
  GameClient& client = GameClient::Instance();
  const IntrusivePtr<Player>& own = client.GetPlayer();
  PlayerListViewer viewer;
  viewer.playerId = own ? own->id : 0;
  viewer.playerFlags = own ? own->flags : 0;
  viewer.ownTeam = session.ownTeam;
  viewer.turnPlayerId = session.turnPlayerId;
  viewer.freeForAll = session.freeForAll;
  viewer.flagGame = session.gameParams.gameType == kPanelFlagGameType;
  GameTurnManager::PlayerList players;
  if (session.turnManager) session.turnManager->CollectTeam(players, 0);
  const int32_t fontSlot = hud.playerList ? hud.playerList->GetFontSlot() : 0;
  const auto measure = [fontSlot](std::u16string_view text) { return MeasureText(fontSlot, text).x; };
  // The width a line may take: a list 200 wide leaves 194. The line of the player whose turn it is
  // gets less, by the measured width of the widest timer text, so that it still fits once the
  // timer stands in front of it.
  const float room = hud.playerList ? hud.playerList->GetWidth() - kPlayerLineMargin : 0.0f;
  for (const IntrusivePtr<PlayerItem>& item : players) {
    if (!item) continue;
    const int64_t id = item->player ? item->player->id : 0;
    const int32_t live = session.unitManager ? session.unitManager->CountPlayerLiveUnits(id) : 0;
    std::u16string clanIcon;
    if (item->player && client.GetClanTags()) {
      if (const IntrusivePtr<ClanTag> tag =
              client.GetClanTags()->Find(static_cast<uint16_t>(item->player->clanId)))
        clanIcon = tag->GetIconMarkup();
    }
    // An item without a player has id 0, which must not match a turn player id of 0 when nobody is
    // on turn.
    const bool turn = id != 0 && id == session.turnPlayerId;
    std::optional<std::u16string> line =
        hud.playerList ? BuildFittedPlayerLine(*item, live, clanIcon, viewer,
                                               turn ? room - measure(kWidestTurnTimer) : room, measure)
                       : BuildPlayerLine(*item, live, clanIcon, viewer);
    if (!line) continue;
    // The index is taken just before the push and counts only lines kept. If the second of three
    // players yields no line, the third gets index 1, which matches its row in the list.
    if (turn) turnLineIndex = static_cast<int32_t>(playerLines.size());
    playerLines.push_back(std::move(*line));
  }
  if (!hud.playerList) return;
  hud.playerList->BeginUpdate();
  hud.playerList->Clear();
  for (const std::u16string& line : playerLines) hud.playerList->AddLine(line);
  hud.playerList->EndUpdate();
  FitPlateToLines(*hud.playerList);
}

}  // namespace qlx
