#include "client/battle/BattleSession.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

void BattleSession::RemoveExchangeButtons() {
  for (IntrusivePtr<GUIComponent>& button : exchangeButtons) {
    if (!button) continue;
    if (GUIComponent* parent = button->GetParent()) parent->RemoveChild(button);
    button->TearDown();
    button = nullptr;
  }
}

bool BattleSession::UpdateExchangeButtons(bool) {
  RemoveExchangeButtons();
  return false;
}

void BattleSession::OnExchangeButtonClick(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
