// crashreport: packs, logs and offers the report of a crashed client; started by its fault handler.
#include <string>
#include <vector>

#include "client/app/AskAndSendCrashReport.h"
#include "client/app/CrashReportSettings.h"
#include "engine/core/crash/FinishCrashReport.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  qlx::CrashReportSettings settings;
  settings.ApplyArguments(arguments);
  return qlx::FinishCrashReport(arguments,
                                [&settings](const std::string& text, const std::u16string& report_path) {
                                  return qlx::AskAndSendCrashReport(text, report_path, settings);
                                });
}
