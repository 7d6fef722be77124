/*
 * Builds the clan bonus panel of the battle screen and carries out clicks on its buttons. A
 * refresh looks up the player entry of the current turn, picks the clan features to list, lays the
 * panel out by their number and makes the buttons anew, each tagged with its feature index. A
 * click goes the other way: the tag gives the index, the state of session, player entry and
 * selected unit is gathered into a set of facts, and a separate rule turns these into an outcome
 * that is then applied. Both halves share the battle session and the levels stored in the player
 * entry, so a level changed by a refresh is what a later click sees.
 */
#include <string>
#include <vector>

#include "client/battle/BattleCommands.h"
#include "client/battle/BattlePanelRules.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/gui/MusicSwitcher.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/EventData.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameTurnManager.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/ClanFeatures.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr const char* kClanFrameSample = "/-gui/component/frametemplate3.xml";
constexpr uint32_t kClanPanelBackground = 0xFFC5AC99u;
constexpr uint32_t kClanHoverBackground = 0xFFFFFFFFu;
constexpr uint32_t kClanEnabledCaption = 0xFFFFFFFFu;
constexpr uint32_t kClanDisabledCaption = 0xFF777777u;
constexpr uint32_t kClanCaptionShadow = 0xFF000000u;
constexpr int32_t kClanButtonSide = 62;
constexpr int32_t kClanClickLockMs = 500;
constexpr float kClanAnchorRise = 40.0f;
// The one feature kind whose buttons can be enabled; listed features of other kinds get a disabled
// button with the grey caption.
constexpr int32_t kUsableKind = 2;

GameScreen* ClanPanelScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<GameScreen*>(sender->GetScreen()) : nullptr;
}

// Returns a fresh node even when the sample can't be created; the node is then empty, so callers
// can use the result without a null check.
IntrusivePtr<SceneNode> ClanFrame(Vector2f min, Vector2f max, uint32_t colour) {
  SceneRepository& repository = SceneRepository::Instance();
  auto frame = MakeIntrusive<SceneNode>();
  if (const IntrusivePtr<SceneNode> sample = repository.CreateNode(kClanFrameSample, 0))
    repository.CreateFrame(sample, colour, -3.0f, -2.0f, frame, min.x, min.y, max.x, max.y);
  return frame;
}

IntrusivePtr<EventData> ClanLook(const IntrusivePtr<SceneNode>& node) {
  return MakeIntrusive<EventData>(std::string(), DynamicPointerCast<KeyframeNode>(node));
}

// The player entry of the turn when the turn is the own player's; null otherwise.
IntrusivePtr<PlayerItem> OwnTurnEntry(const BattleSession& session) {
  if (!session.turnManager || !GameClient::Instance().IsOwnPlayer(session.turnPlayerId)) return nullptr;
  return session.turnManager->FindPlayer(session.turnPlayerId);
}

}  // namespace

// Rebuilds the panel from scratch, but only while it is already visible: code that opens it must
// show it first and then call this. Outside the own turn it hides the panel instead.
void GameScreen::UpdateClanBonusPanel() {
  BattleSession& session = BattleSession::Instance();
  const IntrusivePtr<PlayerItem> item = OwnTurnEntry(session);
  if (!item && clanBonusPanel) clanBonusPanel->SetVisible(false);
  // Stands before the early return, so a used bonus drops the pending one even while the panel is
  // hidden.
  if (session.usedClanBonus != -1) session.pendingClanBonus = -1;
  if (!clanBonusPanel || !clanBonusPanel->IsVisible() || !item) return;

  const int32_t live =
      session.unitManager ? session.unitManager->CountPlayerLiveUnits(session.turnPlayerId) : 0;
  std::vector<int32_t> listed;
  for (int32_t f = 0; f < kClanFeatureCount; ++f) {
    ClanFeatures::Pair& pair = item->clanFeatures.pairs[static_cast<size_t>(f)];
    if (ClanFeatureKinds[static_cast<size_t>(f)] == 0 || pair.level == 0) continue;
    // Too few live units mark the feature in the player entry itself, not in a copy. With a
    // required count of 3 and 2 units alive, a level of 1 is overwritten by the mark; the feature
    // stays listed, and nothing here brings the old level back.
    if (pair.level > 0 && live < ClanFeatureActivationKind(f)) pair.level = ClanFeatures::kMarkDiscard;
    listed.push_back(f);
  }

  const ClanPanelGeometry g = ComputeClanPanelGeometry(static_cast<int32_t>(listed.size()),
                                                       ReferenceSize::Width(), ReferenceSize::Height());
  const IntrusivePtr<GUIComponent> root = clanBonusPanel->FindComponent("bonusbtnroot", true);
  if (root) {
    // The old buttons must go first, or each refresh would add another set on top of them.
    root->RemoveAllChildren();
    root->SetPositionV(g.buttonRoot);
  }
  if (const IntrusivePtr<GUIComponent> back = clanBonusPanel->FindComponent("cbpanel", true);
      back && back->GetNode()) {
    back->GetNode()->RemoveAllChildren();
    const IntrusivePtr<SceneNode> frame = ClanFrame(g.frameMin, g.frameMax, kClanPanelBackground);
    frame->SetLayer(back->GetNode()->GetLayer(), true);
    back->GetNode()->AddChild(frame);
  }
  if (const IntrusivePtr<GUIComponent> close = clanBonusPanel->FindComponent("bonuspanelclosebtn", true))
    close->SetPositionV(g.closeButton);
  clanBonusPanel->SetPositionV(g.panel);
  clanBonusPanel->SetWidth(g.width);
  clanBonusPanel->SetHeight(g.height);
  // Without the button root the panel still gets its frame, size and position, but no buttons.
  if (!root) return;

  auto normal = MakeIntrusive<SceneNode>();
  normal->SetVisualProperties(VisualProperties(1.0f, 1.0f, -1.0f, -1.0f));
  // Both looks are made once and shared by the buttons of this refresh. The hover frame spans 69
  // units, from -34 to 35, and so is larger than the 62-unit button.
  const IntrusivePtr<SceneNode> hover =
      ClanFrame(Vector2f(-34.0f, -34.0f), Vector2f(35.0f, 35.0f), kClanHoverBackground);
  for (size_t i = 0; i < listed.size(); ++i) {
    const int32_t f = listed[i];
    const int8_t level = item->clanFeatures.pairs[static_cast<size_t>(f)].level;
    const bool enabled = ClanFeatureKinds[static_cast<size_t>(f)] == kUsableKind && level >= 1;
    auto button = MakeIntrusive<GUIComponent>(root.get(), DynamicPointerCast<KeyframeNode>(normal),
                                              kComponentTypeButton);
    button->SetName("cb" + std::to_string(f));
    button->SetWidth(kClanButtonSide);
    button->SetHeight(kClanButtonSide);
    button->SetForceHint(true);
    button->SetHandler(kEventClick, &OnClanFeatureButton);
    // The tag carries the feature index, while the place in the grid follows the list index. If
    // features 2 and 5 are listed, the second button is named "cb5", has tag 5 and stands at
    // position 1.
    button->SetTag(f);
    button->SetEventData(kEventMouseIn, ClanLook(hover));
    button->SetEventData(kEventMouseOut, ClanLook(normal));
    button->SetEnabled(enabled);
    button->SetCaptionColor(enabled ? kClanEnabledCaption : kClanDisabledCaption, false);
    // A dark outline keeps the white caption readable on the light panel.
    button->SetCaptionShadow(0, kClanCaptionShadow, false);
    button->SetCaptionText(item->clanFeatures.BuildButtonText(f, true));
    button->SetHintText(item->clanFeatures.BuildHint(f));
    button->SetVisible(true);
    button->SetPositionV(ClanButtonPosition(static_cast<int32_t>(i), g.columns));
  }
}

void GameScreen::OnClanFeatureButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = ClanPanelScreenOf(sender);
  BattleSession* session = BattleSession::Peek();
  // A null sender gives a null screen, so this check also covers the uses of the sender below.
  if (screen == nullptr || session == nullptr) return;
  const int64_t tag = sender->GetTag();
  // A tag outside the feature range becomes -1; level and cost then keep their defaults, and the
  // rule is still asked.
  const int32_t f = tag >= 0 && tag < kClanFeatureCount ? static_cast<int32_t>(tag) : -1;
  Vector3f anchor = sender->GetWorldPosition();
  anchor.y -= kClanAnchorRise;
  session->LockInput(kClanClickLockMs);

  ClanClickFacts facts;
  facts.walking = session->pendingAction != nullptr;
  facts.usedThisTurn = session->usedClanBonus != -1;
  const IntrusivePtr<PlayerItem> item = OwnTurnEntry(*session);
  facts.ownTurnEntry = item != nullptr;
  // May be null when no active unit matches the selection; the unit facts then keep their
  // defaults.
  const IntrusivePtr<GameUnit> unit =
      session->unitManager ? session->unitManager->FindActiveUnit(session->selectedUnitId) : nullptr;
  if (item && f >= 0) {
    facts.level = item->clanFeatures.pairs[static_cast<size_t>(f)].level;
    facts.cost = item->clanFeatures.GetBattleValue(f);
  }
  if (unit) {
    facts.hasUnit = true;
    facts.unitCommonPoints = unit->GetActionPoints(0);
    facts.unitShock = unit->GetState().shock;
    facts.unitBlindness = unit->GetState().blind;
    facts.unitPoison = unit->GetState().poison;
  }
  const ClanClickOutcome outcome = DecideClanFeatureClick(f, facts);
  // The reset comes before the switch, since afterwards it would undo a mode the outcome has just
  // set.
  if (outcome.resetMode) screen->commands_->SetActionMode(0, 0);
  switch (outcome.action) {
    case ClanClickAction::kActionMode:
      screen->commands_->SetActionMode(outcome.mode, 0);
      break;
    case ClanClickAction::kPendingBonus:
      // Stored before the unit is selected again, so that code run by the selection already finds
      // the pending bonus.
      session->pendingClanBonus = f;
      screen->commands_->SelectUnit(session->selectedUnitId, true);
      break;
    case ClanClickAction::kSendRequest:
      if (unit) SendUseClanBonus(static_cast<uint8_t>(f), unit->GetUnitId(), 0, CellPoint(0, 0));
      break;
    case ClanClickAction::kNone:
      break;
  }
  // A negative number means no message, while 0 is a valid one. The number completes the text key:
  // 3 gives "clanbonusmsg3" at its end.
  if (outcome.message >= 0) {
    MusicSwitcher::Instance().ShowFloatingText(
        anchor,
        Localize(u"$hierarchy.ClanFeatures.clanbonusmsg" + WidenString(std::to_string(outcome.message))));
  }
  if (outcome.closePanel && screen->clanBonusPanel) screen->clanBonusPanel->SetVisible(false);
}

}  // namespace qlx
