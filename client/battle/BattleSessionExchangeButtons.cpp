/*
 * Puts a small button on each unit the selected unit can exchange items with, and asks the server
 * to open the exchange when one is clicked. UpdateExchangeButtons clears the old set before any
 * test, so a refusal leaves no button behind. Each button carries a team index as its tag, which
 * OnExchangeButtonClick turns back into a unit at the moment of the click. Both methods look at
 * pendingAction, because a walking unit affects who may exchange.
 */
#include <string>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/battle/ExchangeButtonRules.h"
#include "client/battle/GameScreen.h"
#include "client/battle/UnitWayPointManager.h"
#include "client/battle/VisualUnit.h"
#include "client/net/GameClient.h"
#include "client/net/requests/BattleRequests.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "game/battle/GameUnit.h"
#include "game/battle/GameUnitManager.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

constexpr const char* kExchangeButtonNode = "/-gui/component/btn-small-create.xml";
constexpr int32_t kExchangeCostKind = 4;
constexpr int32_t kExchangeButtonSide = 22;

int64_t ExchangeGameNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

}  // namespace

void BattleSession::RemoveExchangeButtons() {
  for (IntrusivePtr<GUIComponent>& button : exchangeButtons) {
    if (!button) continue;
    // The button leaves its parent before it is torn down, and the emptied slot is skipped by the
    // next call.
    if (GUIComponent* parent = button->GetParent()) parent->RemoveChild(button);
    button->TearDown();
    button = nullptr;
  }
}

bool BattleSession::UpdateExchangeButtons(bool hide) {
  RemoveExchangeButtons();
  GameClient& client = GameClient::Instance();
  if (hide || selectedUnitId == 0 || !client.IsOwnPlayer(turnPlayerId) || !unitManager) return false;
  if (ExchangeGameNow() < packetQueue.GetHoldUntil()) return false;
  const IntrusivePtr<GameUnit> selected = unitManager->FindActiveUnit(selectedUnitId);
  // The selected unit must be able to pay for the exchange before any button appears.
  if (!selected || selected->GetActionPoints(0) < selected->GetActionCost(kExchangeCostKind)) return false;
  const IntrusivePtr<GUIComponent> root = gameScreen ? gameScreen->GetRoot() : nullptr;
  if (!root) return false;
  GameUnitManager::UnitList units;
  unitManager->CollectPlayerUnits(turnPlayerId, units);
  // Zero stands for nobody walking.
  const int64_t walking = pendingAction ? pendingAction->GetUnitId() : 0;
  // One look node is created per update and handed to every button made in the loop.
  const IntrusivePtr<SceneNode> look = SceneRepository::Instance().CreateNode(kExchangeButtonNode, 0);
  size_t slot = 0;
  for (const IntrusivePtr<GameUnit>& unit : CollectExchangePartners(*selected, units, walking)) {
    auto* visual = dynamic_cast<VisualUnit*>(unit->GetVisual().get());
    // A skipped unit does not use up a slot, so the filled slots have no gaps; units beyond the
    // array's size get no button.
    if (visual == nullptr || !visual->GetRoot() || slot >= exchangeButtons.size()) continue;
    auto button =
        MakeIntrusive<GUIComponent>(root.get(), DynamicPointerCast<KeyframeNode>(look), kComponentTypeButton);
    button->SetName("exchangebutton" + std::to_string(slot));
    button->SetWidth(kExchangeButtonSide);
    button->SetHeight(kExchangeButtonSide);
    button->SetPosition(0.0f, -90.0f, -20.0f);
    button->SetHintText(Localize(u"$hierarchy.hint.exchange_items"));
    button->SetCaptionText(u"#{btn_change}");
    button->SetTag(client.FindTeamUnit(unit->GetUnitId()));
    button->SetHandler(kEventClick, &OnExchangeButtonClick);
    // The button belongs to the screen's root component but hangs on the unit's node, so its
    // offset counts from the unit.
    button->SetParentNode(visual->GetRoot());
    exchangeButtons[slot++] = button;
  }
  return slot > 0;
}

void BattleSession::OnExchangeButtonClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // The handler has no object of its own, so it looks the session up and stops if there is none.
  BattleSession* session = Peek();
  if (!sender || session == nullptr) return;
  const int64_t tag = sender->GetTag();
  if (tag < 0 || tag > 2) return;
  const IntrusivePtr<Unit> partner = GameClient::Instance().GetTeamUnit(static_cast<int32_t>(tag));
  if (!partner || partner->unitId == 0) return;
  if (session->pendingAction) {
    // Checked again at the click, as a walk may have begun since the button was placed.
    const int64_t walking = session->pendingAction->GetUnitId();
    if (walking == session->selectedUnitId || walking == partner->unitId) return;
  }
  SendOpenContainer(session->selectedUnitId, partner->unitId);
}

}  // namespace qlx
