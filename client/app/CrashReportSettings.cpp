/*
 * Moves the crash report settings between programs as command-line text. ToArguments writes the
 * values that differ from the built-in defaults, and ApplyArguments reads them back over whatever
 * the receiving object holds. Both use the same key constants, so the two directions stay in step.
 * A value equal to the default is not written, so the receiver must start from the same defaults
 * to end up with equal settings.
 */
#include "client/app/CrashReportSettings.h"

#include <string_view>

#include "engine/core/system/builtin_settings.h"
#include "engine/core/text/Parsing.h"

namespace qlx {

namespace {

// Each key ends in "=", so none is the beginning of another and the order of the tests in
// ApplyArguments does not matter.
constexpr std::string_view kUrlKey = "--crash-url=";
constexpr std::string_view kEmailKey = "--crash-email=";
constexpr std::string_view kUserIdKey = "--crash-user-id=";
constexpr std::string_view kCaFileKey = "--crash-ca-file=";
constexpr std::string_view kConnectTimeoutKey = "--crash-connect-timeout-ms=";
constexpr std::string_view kTotalTimeoutKey = "--crash-total-timeout-ms=";

}  // namespace

CrashReportSettings::CrashReportSettings()
    : url(builtin::kCrashReportUrl),
      email(builtin::kCrashReportEmail),
      userId(builtin::kCrashReportUserId),
      connectTimeoutMs(builtin::kCrashReportConnectTimeoutMs),
      totalTimeoutMs(builtin::kCrashReportTotalTimeoutMs) {}

std::vector<std::string> CrashReportSettings::ToArguments() const {
  // A freshly built object serves as the yardstick. If only totalTimeoutMs was changed, to 5000,
  // the result is the single argument "--crash-total-timeout-ms=5000".
  const CrashReportSettings defaults;
  std::vector<std::string> arguments;
  if (url != defaults.url) arguments.push_back(std::string(kUrlKey) + url);
  if (email != defaults.email) arguments.push_back(std::string(kEmailKey) + email);
  if (userId != defaults.userId) arguments.push_back(std::string(kUserIdKey) + std::to_string(userId));
  if (caFile != defaults.caFile) arguments.push_back(std::string(kCaFileKey) + caFile);
  if (connectTimeoutMs != defaults.connectTimeoutMs)
    arguments.push_back(std::string(kConnectTimeoutKey) + std::to_string(connectTimeoutMs));
  if (totalTimeoutMs != defaults.totalTimeoutMs)
    arguments.push_back(std::string(kTotalTimeoutKey) + std::to_string(totalTimeoutMs));
  return arguments;
}

void CrashReportSettings::ApplyArguments(const std::vector<std::string>& arguments) {
  // Arguments apply in order, so a repeated key keeps its last value, and a setting that is not
  // mentioned keeps its current one.
  for (const std::string& argument : arguments) {
    const std::string_view text(argument);
    // Valid only after starts_with has matched the key: "--crash-user-id=42" then leaves "42".
    const auto value_of = [text](std::string_view key) { return text.substr(key.size()); };
    if (text.starts_with(kUrlKey)) {
      url = value_of(kUrlKey);
    } else if (text.starts_with(kEmailKey)) {
      email = value_of(kEmailKey);
    } else if (text.starts_with(kUserIdKey)) {
      userId = static_cast<uint64_t>(StringToInt64(value_of(kUserIdKey)));
    } else if (text.starts_with(kCaFileKey)) {
      caFile = value_of(kCaFileKey);
    } else if (text.starts_with(kConnectTimeoutKey)) {
      connectTimeoutMs = StringToInt64(value_of(kConnectTimeoutKey));
    } else if (text.starts_with(kTotalTimeoutKey)) {
      totalTimeoutMs = StringToInt64(value_of(kTotalTimeoutKey));
    }
  }
}

}  // namespace qlx
