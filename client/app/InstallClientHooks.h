#pragma once

namespace qlx {

// Start-up's registrations of the client's ports and hooks: the screen port, the GUI's scene-graph hooks,
// the game model's hooks, the crash reporting, the loader relaunch over the game client's exit and the
// popup layouts. Later parts of the client add their lines here.
void InstallClientHooks();

}  // namespace qlx
