#pragma once

namespace qlx::platform {

// Routes SIGINT and SIGTERM to a flag that StopRequested reads (for small servers and tools).
void InstallStopSignalHandlers();
bool StopRequested();

}  // namespace qlx::platform
