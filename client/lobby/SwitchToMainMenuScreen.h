#pragma once

namespace qlx {

// Fades to a new main menu: the game client's dispatching pauses until the menu is pushed.
void SwitchToMainMenuScreen();

}  // namespace qlx
