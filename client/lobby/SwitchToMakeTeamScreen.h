#pragma once

namespace qlx {

// Team making for a nick without a team; only logged until the team screen exists.
void SwitchToMakeTeamScreen();

}  // namespace qlx
