#pragma once

#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;

// The handlers of the clan and tournament pages and the map information.
void OnMapInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnClanPowerButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTournamentSettingsButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTournamentJoinButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTournamentInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTournamentDescription(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

}  // namespace qlx
