#include "client/lobby/LobbyControlHandlers.h"

#include "client/items/MarketScreen.h"
#include "client/net/GameClient.h"
#include "client/net/chat/ChatRequests.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/Player.h"

namespace qlx {

void OnAwardsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnMarketButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GUIManager::Instance().PushScreen(MakeIntrusive<MarketScreen>(), 0, true);
}

void OnClanInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  if (const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer())
    RequestClanInfo(static_cast<uint16_t>(player->clanId));
}

void OnExperienceButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnGameTypeIcon(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnNewGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnGameListDoubleClick(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnGameListRightClick(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnJoinGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnPlayerListDoubleClick(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnPlayerInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnOutpostClanDoubleClick(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnOutpostJoinButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnOutpostHelpTeamButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnOutpostEnterGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnOutpostDescription(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnCreateClanButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnClanMessageButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnClanMessageEntered(const IntrusivePtr<GUIScreen>&) {}

void OnClanEnlargeButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnClanEnlargeConfirmed(const IntrusivePtr<GUIScreen>&) {}

}  // namespace qlx
