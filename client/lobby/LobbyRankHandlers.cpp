#include "client/lobby/LobbyRankHandlers.h"

namespace qlx {

void OnRankTabChange(const IntrusivePtr<GUITab>&, int32_t) {}

void OnRandomGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnRankSubTab(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnSearchBoxChange(const IntrusivePtr<GUIEditBox>&) {}

void OnRankTableDoubleClick(const IntrusivePtr<GUIGrid>&, int32_t) {}

void OnQuitButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnShopButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnSkillsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnInventoryButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTutorialButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnSkipTutorialButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
