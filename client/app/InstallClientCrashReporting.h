#pragma once

#include <exception>
#include <string>

namespace qlx {

struct CrashReportSettings;

// The client's crash reporting: mode 1, tag "crash-marlek", "log.txt", "game.txt" and "config.xml" under
// their own names, the question and upload as callback, and "<exe folder>/crashreport" (with the settings
// that differ from the defaults) as the report program.
void InstallClientCrashReporting(const CrashReportSettings& settings);

// The crash text of an exception that reached the entry function.
std::string CrashTextOf(std::exception_ptr exception);

}  // namespace qlx
