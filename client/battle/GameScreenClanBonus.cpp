#include <string>
#include <vector>

#include "client/battle/BattleCommands.h"
#include "client/battle/BattlePanelRules.h"
#include "client/battle/BattleSession.h"
#include "client/battle/GameScreen.h"
#include "client/gui/MusicSwitcher.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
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
constexpr int32_t kClanButtonSide = 62;
constexpr int32_t kClanClickLockMs = 500;
constexpr float kClanAnchorRise = 40.0f;
constexpr int32_t kUsableKind = 2;
constexpr float kRecoveryThreshold = 0.01f;

GameScreen* ClanScreenOf(const IntrusivePtr<GUIComponent>& sender) {
  return sender ? dynamic_cast<GameScreen*>(sender->GetScreen()) : nullptr;
}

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

void GameScreen::UpdateClanBonusPanel() {
  BattleSession& session = BattleSession::Instance();
  const IntrusivePtr<PlayerItem> item = OwnTurnEntry(session);
  if (!item && clanBonusPanel) clanBonusPanel->SetVisible(false);
  if (session.usedClanBonus != -1) session.pendingClanBonus = -1;
  if (!clanBonusPanel || !clanBonusPanel->IsVisible() || !item) return;

  const int32_t live =
      session.unitManager ? session.unitManager->CountPlayerLiveUnits(session.turnPlayerId) : 0;
  std::vector<int32_t> listed;
  for (int32_t f = 0; f < kClanFeatureCount; ++f) {
    ClanFeatures::Pair& pair = item->clanFeatures.pairs[static_cast<size_t>(f)];
    if (ClanFeatureKinds[static_cast<size_t>(f)] == 0 || pair.level == 0) continue;
    if (pair.level > 0 && live < ClanFeatureActivationKind(f)) pair.level = ClanFeatures::kMarkDiscard;
    listed.push_back(f);
  }

  const ClanPanelGeometry g = ComputeClanPanelGeometry(static_cast<int32_t>(listed.size()),
                                                       ReferenceSize::Width(), ReferenceSize::Height());
  const IntrusivePtr<GUIComponent> root = clanBonusPanel->FindComponent("bonusbtnroot", true);
  if (root) {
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
  if (!root) return;

  auto normal = MakeIntrusive<SceneNode>();
  normal->SetVisualProperties(VisualProperties(1.0f, 1.0f, -1.0f, -1.0f));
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
    button->SetTag(f);
    button->SetEventData(kEventMouseIn, ClanLook(hover));
    button->SetEventData(kEventMouseOut, ClanLook(normal));
    button->SetEnabled(enabled);
    button->SetCaptionColor(enabled ? kClanEnabledCaption : kClanDisabledCaption, false);
    button->SetCaptionText(item->clanFeatures.BuildButtonText(f, true));
    button->SetHintText(item->clanFeatures.BuildHint(f));
    button->SetVisible(true);
    button->SetPositionV(ClanButtonPosition(static_cast<int32_t>(i), g.columns));
  }
}

void GameScreen::OnClanFeatureButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  GameScreen* screen = ClanScreenOf(sender);
  BattleSession* session = BattleSession::Peek();
  if (screen == nullptr || session == nullptr) return;
  const int64_t f = sender->GetTag();
  Vector3f anchor = sender->GetWorldPosition();
  anchor.y -= kClanAnchorRise;
  session->LockInput(kClanClickLockMs);
  if (session->pendingAction) return;
  // An index from outside the features acts on nothing.
  if (f < 0 || f >= kClanFeatureCount) return;
  const auto feature = static_cast<int32_t>(f);
  const auto floatText = [&anchor](const char16_t* key) {
    MusicSwitcher::Instance().ShowFloatingText(anchor, Localize(key));
  };
  if (session->usedClanBonus != -1) return floatText(u"$hierarchy.ClanFeatures.clanbonusmsg0");
  const IntrusivePtr<PlayerItem> item = OwnTurnEntry(*session);
  if (!item) return floatText(u"$hierarchy.ClanFeatures.clanbonusmsg2");
  const ClanFeatures& features = item->clanFeatures;
  if (features.pairs[static_cast<size_t>(feature)].level <= 0)
    return floatText(u"$hierarchy.ClanFeatures.clanbonusmsg1");
  const IntrusivePtr<GameUnit> unit =
      session->unitManager ? session->unitManager->FindActiveUnit(session->selectedUnitId) : nullptr;
  const int16_t cost = features.GetBattleValue(feature);
  if (cost != 0 && (!unit || cost > unit->GetActionPoints(0)))
    return floatText(u"$hierarchy.ClanFeatures.clanbonusmsg3");

  screen->commands_->SetActionMode(0, 0);
  bool refused = false;
  const auto sendFor = [&](bool condition) {
    if (!unit || !condition) {
      refused = true;
      return;
    }
    SendUseClanBonus(static_cast<uint8_t>(feature), unit->GetUnitId(), 0, CellPoint(0, 0));
  };
  switch (feature) {
    case 5:
      screen->commands_->SetActionMode(8, 0);
      break;
    case 6:
    case 11:
      if (unit) {
        screen->commands_->SetActionMode(feature == 6 ? 6 : 7, 0);
      } else {
        refused = true;
      }
      break;
    case 7:
    case 12:
    case 16:
      if (unit) {
        session->pendingClanBonus = feature;
        screen->commands_->SelectUnit(session->selectedUnitId, true);
      } else {
        refused = true;
      }
      break;
    case 8:
      sendFor(unit && unit->GetState().shock >= kRecoveryThreshold);
      break;
    case 9:
      sendFor(unit && unit->GetState().blind >= kRecoveryThreshold);
      break;
    case 10:
      sendFor(unit && unit->GetState().poison >= 1);
      break;
    case 13:
    case 14:
      sendFor(true);
      break;
    default:
      break;
  }
  if (refused) return floatText(u"$hierarchy.ClanFeatures.clanbonusmsg5");
  if (screen->clanBonusPanel) screen->clanBonusPanel->SetVisible(false);
}

}  // namespace qlx
