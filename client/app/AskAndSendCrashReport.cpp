/*
 * Asks in a yes/no error box whether a saved crash report should be sent, and passes its path to
 * SendReport on a yes. The result is 0 on every path, so a caller can't tell from it whether
 * anything was sent.
 */
#include "client/app/AskAndSendCrashReport.h"

#include "client/app/SendReport.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/window/MessageBoxes.h"

namespace qlx {

namespace {

constexpr size_t kCrashMessageLimit = 3000;
constexpr char16_t kCrashMessage[] =
    u"Game has encountered a critical error and needs to be closed...\n\nCrash Report generated and saved "
    u"to:\n%s\n\nYou can greatly help us to locate and fix this error by sending us the report.\nAll you "
    u"need "
    u"to do is click the button and this report will be sent automatically.\n\nDo you want to send it now?";

}  // namespace

int32_t AskAndSendCrashReport(const std::string& /*text*/, const std::u16string& report_path,
                              const CrashReportSettings& settings) {
  // Without a path there is no report to name in the message or to send, so no box appears.
  if (report_path.empty()) return 0;
  const std::u16string message = FormatText(kCrashMessage, {report_path.c_str()}, kCrashMessageLimit);
  const platform::MessageBoxAnswer answer =
      qlx::ShowMessageBox("Error", WideToUtf8(message), platform::MessageBoxIcon::Error,
                          platform::MessageBoxButtons::YesNo, platform::MessageBoxAnswer::No);
  // Only an explicit Yes sends the report; any other answer leaves it unsent.
  if (answer == platform::MessageBoxAnswer::Yes) SendReport(report_path, settings);
  return 0;
}

}  // namespace qlx
