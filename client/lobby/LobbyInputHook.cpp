/*
 * Hands out the one shared hook record through Singleton, and lets a test replace it with a
 * freshly constructed one.
 */
#include "client/lobby/LobbyInputHook.h"

#include <memory>

#include "engine/core/base/Singleton.h"

namespace qlx {

LobbyInputHook& LobbyInputHook::Instance() { return Singleton<LobbyInputHook>::Instance(); }

void LobbyInputHook::ResetForTest() {
  Singleton<LobbyInputHook>::InstallForTest(std::make_unique<LobbyInputHook>());
}

}  // namespace qlx
