#pragma once

namespace qlx {

// Fades to a new team-making screen for a nick without a team: the game client's dispatching pauses until
// the screen is pushed.
void SwitchToMakeTeamScreen();

}  // namespace qlx
