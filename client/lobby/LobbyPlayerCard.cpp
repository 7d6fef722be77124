#include "client/lobby/LobbyPlayerCard.h"

#include "client/gui/ExpirienceGauge.h"
#include "engine/gui/component/GUIComponent.h"

namespace qlx {

LobbyPlayerCard::LobbyPlayerCard(LocationScreen& screen) : screen_(screen) {}

LobbyPlayerCard::~LobbyPlayerCard() = default;

void LobbyPlayerCard::UpdatePlayerCard() {}

void LobbyPlayerCard::MakeExpirienceGauge(GUIComponent& unitsPage) {
  gauge_ = MakeIntrusive<ExpirienceGauge>(IntrusivePtr<GUIComponent>(&unitsPage));
  gauge_->SetPosition(-130.0f, 116.0f, -2.0f);
  gauge_->SetTickEffects(false);
}

}  // namespace qlx
