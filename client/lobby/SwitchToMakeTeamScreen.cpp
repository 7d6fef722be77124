#include "client/lobby/SwitchToMakeTeamScreen.h"

#include "engine/core/log/LogLine.h"

namespace qlx {

void SwitchToMakeTeamScreen() { LogLine(LogLevel::Warning) << "SwitchToMakeTeamScreen: no team screen yet"; }

}  // namespace qlx
