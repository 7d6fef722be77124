#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class GUIComponent;
class GUIScreen;

// The handlers of the clan and tournament pages and the map information.
void OnMapInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnClanPowerButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
// The yes of the clan power popup, whose tag is the power level.
void OnClanPowerConfirmed(const IntrusivePtr<GUIScreen>& popup);
void OnTournamentSettingsButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTournamentJoinButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTournamentInfoButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
void OnTournamentDescription(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

// The tournament guide's address on the game's web site.
std::string TournamentGuideAddress();

}  // namespace qlx
