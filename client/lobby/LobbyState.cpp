/*
 * Creates the single lobby state through the Singleton holder, seeds its icons from the default
 * table and filters the stored tab when it is read.
 */
#include "client/lobby/LobbyState.h"

#include <memory>

#include "engine/core/base/Singleton.h"

namespace qlx {

LobbyState& LobbyState::Instance() { return Singleton<LobbyState>::Instance(); }

void LobbyState::ResetForTest() { Singleton<LobbyState>::InstallForTest(std::make_unique<LobbyState>()); }

LobbyState::LobbyState() {
  for (int32_t i = 0; i < kLobbyTabCount; ++i)
    tabIcons_[static_cast<size_t>(i)] = std::u16string(LobbyTabDefaultIcons[static_cast<size_t>(i)]);
}

int32_t LobbyState::GetCurrentTab() const {
  // SetCurrentTab stores its argument unchecked, so the range test sits here: a stored 9 reads as
  // -1.
  return currentTab_ >= -1 && currentTab_ < kLobbyTabCount ? currentTab_ : -1;
}

}  // namespace qlx
