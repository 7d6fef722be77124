/*
 * Leaves the battle for a new lobby in two stages. The function pauses the client, clears the
 * screens in the way and pushes a transition; the transition's action then resets the battle port
 * and builds the lobby. The pause is not lifted here.
 */
#include "client/lobby/SwitchToLocationScreen.h"

#include <memory>

#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

void SwitchToLocationAction::perform() {
  BattlePortRegistry::Get().Reset();
  auto lobby = MakeIntrusive<LocationScreen>();
  GUIManager::Instance().PushScreen(lobby, 0, true);
  lobby->Refresh(true);
}

void SwitchToLocationScreen() {
  GameClient::Instance().SetPaused(true);
  BattlePortRegistry::Get().CloseOverlayScreens();
  GUIManager& manager = GUIManager::Instance();
  const IntrusivePtr<Screen> top = manager.GetTopScreen();
  if (top && top->GetName() == kPreGameScreenName) {
    // A room that is not loaded, or is no GUIScreen, is popped directly instead of closed.
    if (auto* room = dynamic_cast<GUIScreen*>(top.get()); room != nullptr && room->IsLoaded()) {
      room->Close(nullptr);
    } else {
      manager.PopScreen(top);
    }
  }
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<SwitchToLocationAction>());
  manager.PushScreen(transition, 0, true);
}

}  // namespace qlx
