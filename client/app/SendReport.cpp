/*
 * Posts one crash report as a multipart form built from the settings, and reduces the outcome to a
 * bool plus one logged number on failure.
 */
#include "client/app/SendReport.h"

#include "client/app/CrashReportSettings.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Http.h"

namespace qlx {

bool SendReport(const std::u16string& report_path, const CrashReportSettings& settings) {
  const std::vector<platform::HttpPart> parts = {
      {"dump", WideToUtf8(report_path), true},
      {"email", settings.email, false},
      {"user_id", std::to_string(settings.userId), false},
  };
  platform::HttpOptions options;
  options.caFile = settings.caFile;
  options.connectTimeoutMs = settings.connectTimeoutMs;
  options.totalTimeoutMs = settings.totalTimeoutMs;
  const platform::HttpResult result = platform::HttpPostMultipart(settings.url, parts, options);
  // Both tests are needed: a transfer can complete with code 0 and still bring a status such as
  // 404, which is then the number logged.
  if (result.transferCode == 0 && result.status >= 200 && result.status < 300) return true;
  LogLine(LogLevel::Warning) << "SendReport failed with code #"
                             << (result.transferCode != 0 ? result.transferCode : result.status);
  return false;
}

}  // namespace qlx
