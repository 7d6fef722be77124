#pragma once

namespace qlx::platform {

// Routes SIGINT and SIGTERM to a flag that StopRequested reads (the client's termination, small servers
// and tools). Installed after a library that sets its own handlers, these replace them.
void InstallStopSignalHandlers();
bool StopRequested();
// Puts the default actions back and clears the flag.
void RemoveStopSignalHandlers();

}  // namespace qlx::platform
