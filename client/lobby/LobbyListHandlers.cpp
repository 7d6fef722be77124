#include "client/lobby/LobbyListHandlers.h"

namespace qlx {

void OnGameListChange(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnPlayerListChange(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnPlayerListTab(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnPlayerListRightClick(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnPrivateSayButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnSayButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTradeButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
