/*
 * Sets up the shared crash reporter and turns an escaped exception into report text.
 */
#include "client/app/InstallClientCrashReporting.h"

#include <stdexcept>

#include "client/app/AskAndSendCrashReport.h"
#include "client/app/CrashReportSettings.h"
#include "engine/core/crash/CrashHandler.h"
#include "engine/core/crash/CrashReporter.h"
#include "engine/core/system/ProcessHelpers.h"

namespace qlx {

void InstallClientCrashReporting(const CrashReportSettings& settings) {
  CrashReporter& reporter = CrashReporter::Instance();
  reporter.SetTag("crash-marlek");
  for (const char16_t* file : {u"log.txt", u"game.txt", u"config.xml"}) reporter.SetExtraFile(file, u"");
  // The settings are captured by value because the callback can run long after the caller's object
  // is gone.
  reporter.SetCallback([settings](const std::string& text, const std::u16string& report_path) {
    return AskAndSendCrashReport(text, report_path, settings);
  });
  reporter.SetReportProgram(GetExeFolder() + u"crashreport", settings.ToArguments());
  // Installed last, so a crash caught by the handler finds the reporter fully set up.
  InstallCrashHandler(CrashReporter::kModeZip);
}

std::string CrashTextOf(std::exception_ptr exception) {
  try {
    // Rethrowing gives access to the exception's type. A null pointer must not be rethrown; it
    // falls through to the general text, as does anything not derived from std::exception.
    if (exception) std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
  }
  return "Unknown unhandled exception.";
}

}  // namespace qlx
