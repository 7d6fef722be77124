/*
 * Opens a new shop through a transition screen whose action pushes the shop when it is performed.
 */
#include "client/items/shop/SwitchToShopScreen.h"

#include <memory>

#include "client/items/shop/ShopScreen.h"
#include "client/net/BattlePort.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"

namespace qlx {

void SwitchToShopAction::perform() {
  // The shop goes on the stack before the pause ends, so the client resumes with the shop already
  // there.
  GUIManager::Instance().PushScreen(MakeIntrusive<ShopScreen>(), 0, true);
  GameClient::Instance().SetPaused(false);
}

void SwitchToShopScreen() {
  BattlePortRegistry::Get().CloseOverlayScreens();
  GameClient::Instance().SetPaused(true);
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<SwitchToShopAction>());
  GUIManager::Instance().PushScreen(transition, 0, true);
}

}  // namespace qlx
