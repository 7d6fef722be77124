/*
 * Finishes a crash report once the dump step is over. The report program enters through
 * FinishCrashReport, which rebuilds the crashed process's settings from the arguments that
 * PrepareHandler and HandleFault composed, reopens its log files and calls CompleteCrashReport.
 * CrashHandler calls CompleteCrashReport directly when it has no fault context. The argument names
 * and their order are a contract between the two processes, so both ends have to change together.
 */
#include "engine/core/crash/FinishCrashReport.h"

#include <string_view>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogHolder.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/log/LogTargetFile.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/MessageBoxes.h"

namespace qlx {

namespace {

constexpr size_t kMessageLimit = 3000;
constexpr char16_t kReportSavedText[] =
    u"An critical error in the game occured...\nCrash Report generated and saved to:\n%s";

// On a mismatch value is left alone. "--text=" with nothing after it still matches and gives an
// empty value.
bool TakeValue(std::string_view argument, std::string_view key, std::string& value) {
  if (argument.substr(0, key.size()) != key) return false;
  value.assign(argument.substr(key.size()));
  return true;
}

}  // namespace

int32_t CompleteCrashReport(const std::string& text, const std::u16string& dump_path, int32_t mode,
                            const CrashReporter::Callback& callback) {
  std::u16string report_path;
  if (mode >= CrashReporter::kModeZip) {
    report_path = CrashReporter::Instance().PackReport(dump_path);
    // The path is empty when no archive was written, and the line is logged either way.
    LogLine(LogLevel::Fatal) << "Report File: " << report_path;
  }
  if (mode == CrashReporter::kModeBox) {
    const std::u16string message = FormatText(kReportSavedText, {report_path.c_str()}, kMessageLimit);
    qlx::ShowMessageBox("Error", WideToUtf8(message), platform::MessageBoxIcon::Error,
                        platform::MessageBoxButtons::Ok);
  }
  // An empty std::function throws when called, hence the test.
  return callback ? callback(text, report_path) : 0;
}

int32_t FinishCrashReport(const std::vector<std::string>& arguments,
                          const CrashReporter::Callback& callback) {
  std::string text;
  std::string dump;
  // Without a "--mode=" argument the report stays off: no archive and no box, though the callback
  // still runs.
  std::string mode = "-1";
  std::string value;
  std::u16string pending_extra;
  bool has_extra = false;
  CrashReporter& reporter = CrashReporter::Instance();
  std::vector<std::string> log_paths;
  for (const std::string& argument : arguments) {
    if (TakeValue(argument, "--text=", value)) {
      text = value;
    } else if (TakeValue(argument, "--dump=", value)) {
      dump = value;
    } else if (TakeValue(argument, "--mode=", value)) {
      mode = value;
    } else if (TakeValue(argument, "--extra=", value)) {
      // An extra file waits here for its zip name. For "--extra=a", "--extra=b", "--zip-name=c", a
      // is stored with an empty name when b arrives, then b is stored as c.
      if (has_extra) reporter.SetExtraFile(pending_extra, std::u16string());
      pending_extra = Utf8ToWide(value);
      has_extra = true;
    } else if (TakeValue(argument, "--zip-name=", value) && has_extra) {
      reporter.SetExtraFile(pending_extra, Utf8ToWide(value));
      has_extra = false;
    } else if (TakeValue(argument, "--log=", value)) {
      log_paths.push_back(value);
    }
  }
  // Stores a last extra file that no zip name followed.
  if (has_extra) reporter.SetExtraFile(pending_extra, std::u16string());
  const std::shared_ptr<Log> log = LogHolder::Instance().GetLog();
  // The crashed process already wrote its channel line: use ours up while there is no target.
  log->Write(-1, 0, "Main", std::string(), std::string());
  for (const std::string& path : log_paths)
    log->AddTarget(std::make_shared<LogTargetFile>(Utf8ToWide(path), false, true));
  // Exact text comparison, so "01" or "3" also ends as off instead of failing in a number parser.
  const int32_t report_mode = mode == "0" ? 0 : mode == "1" ? 1 : mode == "2" ? 2 : CrashReporter::kModeOff;
  reporter.SetMode(report_mode);
  return CompleteCrashReport(text, Utf8ToWide(dump), report_mode, callback);
}

}  // namespace qlx
