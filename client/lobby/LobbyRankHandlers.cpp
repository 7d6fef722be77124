#include "client/lobby/LobbyRankHandlers.h"

#include "client/lobby/LobbyRankPanel.h"
#include "client/lobby/LobbyTables.h"
#include "client/lobby/LocationScreen.h"
#include "client/net/GameClient.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"

namespace qlx {

void OnRankTabChange(const IntrusivePtr<GUITab>&, int32_t index) {
  if (const IntrusivePtr<LocationScreen> lobby = FindLocationScreen()) lobby->SelectRankKind(index);
}

void OnRandomGameButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GameClient& client = GameClient::Instance();
  if (client.IsBusy()) return;
  client.SetAutoCombat(!client.IsAutoCombat());
}

void OnRankSubTab(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !sender) return;
  const int32_t kind = lobby->GetCurrentRankKind();
  const int64_t subTable = sender->GetTag();
  if (kind < 0 || kind >= kRankKindCount || subTable < 0 ||
      subTable >= RankGridCounts[static_cast<size_t>(kind)])
    return;
  lobby->RankSubTable(kind) = static_cast<int32_t>(subTable);
  lobby->SelectRankKind(kind);
}

void OnSearchBoxChange(const IntrusivePtr<GUIEditBox>& box) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !box) return;
  lobby->GetRankPanel().FindInRankTable(box->GetText(false, false));
}

void OnRankTableDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  const IntrusivePtr<LocationScreen> lobby = FindLocationScreen();
  if (!lobby || !grid) return;
  for (int32_t kind = 0; kind < kRankKindCount; ++kind) {
    for (int32_t s = 0; s < RankGridCounts[static_cast<size_t>(kind)]; ++s) {
      if (lobby->GetRankGrid(kind, s) == grid) lobby->GetRankPanel().OpenRankEntry(kind, s);
    }
  }
}

void OnQuitButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnShopButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnSkillsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnInventoryButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTutorialButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnSkipTutorialButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
