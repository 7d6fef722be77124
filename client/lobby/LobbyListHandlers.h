#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;
class GUIGrid;

// The handlers of the lobby's lists and chat actions.
// The game list's selection changed: the join button follows it.
void OnGameListChange(const IntrusivePtr<GUIGrid>& grid, int32_t index);
// A player list's selection changed: the private-say and trade buttons follow it.
void OnPlayerListChange(const IntrusivePtr<GUIGrid>& grid, int32_t index);
// A player-list filter button: shows its list.
void OnPlayerListTab(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// A player list's row menu.
void OnPlayerListRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
void OnPrivateSayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnSayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTradeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

}  // namespace qlx
