#include "client/lobby/LobbyInput.h"

namespace qlx {

void LobbyInput::ProcessInput() {}

void LobbyInput::OnActivate() {}

}  // namespace qlx
