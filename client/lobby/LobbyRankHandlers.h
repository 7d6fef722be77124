#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUIGrid;
class GUIScreen;
class GUITab;

// The handlers of the rank tables, the random battle, the player card and the lobby buttons.
// Shows the rank kind of the selected tab.
void OnRankTabChange(const IntrusivePtr<GUITab>& tabs, int32_t index);
// Turns the random battle on or off.
void OnRandomGameButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnRankSubTab(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnSearchBoxChange(const IntrusivePtr<GUIEditBox>& box);
void OnRankTableDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
void OnQuitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnShopButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnSkillsButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnInventoryButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTutorialButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnSkipTutorialButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// The yes of the lobby's confirmation popups.
void OnSkipTutorialConfirmed(const IntrusivePtr<GUIScreen>& popup);
void OnActivationMailConfirmed(const IntrusivePtr<GUIScreen>& popup);
void OnQuitConfirmed(const IntrusivePtr<GUIScreen>& popup);

}  // namespace qlx
