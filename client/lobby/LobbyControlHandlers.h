#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUIGrid;
class GUIScreen;

// The handlers of the lobby's other controls.
void OnAwardsButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnMarketButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// Asks for the own clan's information; the button shows that the request waits until EndClanInfoWait.
void OnClanInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// The clan information button waiting (disabled, saying so) or ready.
void ShowClanInfoWait(GUIComponent& button, bool waiting);
// Once a frame: ends the wait of the clan information button when the answer came or the wait timed out.
void EndClanInfoWait(const IntrusivePtr<GUIComponent>& button, bool answered);
void OnExperienceButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnGameTypeIcon(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnNewGameButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// A click in, or the focus on, the game name box that still holds the form's name selects it all, so
// that typing replaces it.
void OnGameNameBoxEntered(const IntrusivePtr<GUIEditBox>& box);
void OnGameListDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
void OnGameListRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
void OnJoinGameButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnPlayerListDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
void OnPlayerInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnOutpostClanDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
void OnOutpostJoinButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnOutpostHelpTeamButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnOutpostEnterGameButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnOutpostDescription(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnCreateClanButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnClanMessageButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// The yes of the clan message popup.
void OnClanMessageEntered(const IntrusivePtr<GUIScreen>& popup);
void OnClanEnlargeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// The yes of the clan place popup.
void OnClanEnlargeConfirmed(const IntrusivePtr<GUIScreen>& popup);

}  // namespace qlx
