#include "client/lobby/LobbyClanHandlers.h"

namespace qlx {

void OnMapInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnClanPowerButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTournamentSettingsButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTournamentJoinButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTournamentInfoButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

void OnTournamentDescription(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {}

}  // namespace qlx
