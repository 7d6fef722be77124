#pragma once

#include <cstdint>
#include <string>

namespace qlx::platform {
struct FaultContext;
}

namespace qlx {

// Stores the mode; -1 gives the fault signals their default action, any other mode arms the handler
// with the crash reporter's current settings.
void InstallCrashHandler(int32_t mode);
// Called on the faulting thread: reports SIGSEGV, SIGBUS, SIGILL, SIGABRT and an integer division by zero
// through CrashHandler; any other fault ends the process unreported. Async-signal-safe.
int32_t TopLevelExceptionFilter(const platform::FaultContext& context) noexcept;
// With a context: the fault path (lines, dump, report program). Without: the whole report in this
// process through the ordinary log, no dump. The callback's result, or 0.
int32_t CrashHandler(const std::string& text, const platform::FaultContext* context);
// The report of an exception that reached the entry function.
int32_t ReportCrashText(const std::string& text);
// Writes the dump of the fault into the open file; false when it could not be written.
bool WriteMiniDump(const platform::FaultContext& context, int32_t fd) noexcept;

}  // namespace qlx
