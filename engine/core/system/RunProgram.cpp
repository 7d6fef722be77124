/*
 * Hands web addresses and local folders to the desktop, each after its own check. RunProgram and
 * IsOpenableWebAddress share one test of scheme and form, so they agree on every address. The
 * caller gets no result from opening: a refusal or a failed start is only logged.
 */
#include "engine/core/system/RunProgram.h"

#include <filesystem>
#include <string_view>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "platform/Desktop.h"

namespace qlx {

namespace {

bool IsSchemeCharacter(char c, bool first) {
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  if (first) return letter;
  return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme before the first ":", or empty when the target does not start with one.
std::string SchemeOf(std::string_view target) {
  // "host:80/x" gives the scheme "host", which the test for http and https then turns down.
  const size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::string();
  for (size_t i = 0; i < colon; ++i) {
    if (!IsSchemeCharacter(target[i], i == 0)) return std::string();
  }
  return std::string(target.substr(0, colon));
}

bool HasBlankOrControl(std::string_view target) {
  for (const char c : target) {
    // Without the cast, a byte above 127 would be negative where char is signed and count as a
    // control character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return true;
  }
  return false;
}

bool IsOpenableAddress(std::string_view target, const std::string& scheme) {
  const std::string lower = ToLower(scheme);
  if (lower != "http" && lower != "https") return false;
  const std::string_view rest = target.substr(scheme.size() + 1);
  return rest.size() > 2 && rest.starts_with("//") && rest[2] != '/' && !HasBlankOrControl(target);
}

}  // namespace

bool IsOpenableWebAddress(const std::string& target) { return IsOpenableAddress(target, SchemeOf(target)); }

void RunProgram(const std::string& target) {
  const std::string scheme = SchemeOf(target);
  if (!IsOpenableAddress(target, scheme)) {
    LogLine(LogLevel::Warning) << "RunProgram: refused: " << scheme;
    return;
  }
  if (platform::OpenWithDesktop(target) == 0) LogLine(LogLevel::Error) << "RunProgram: cannot start xdg-open";
}

void OpenLocalFolder(const std::u16string& path) {
  std::string native = WideToUtf8(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  std::error_code error;
  // An absolute path starts with "/", so a folder named like "-x" cannot be taken for an option.
  const std::filesystem::path folder = std::filesystem::absolute(native, error);
  // The error from absolute is read first, because is_directory overwrites it.
  if (native.empty() || error || !std::filesystem::is_directory(folder, error)) {
    LogLine(LogLevel::Warning) << "OpenLocalFolder: not a folder: " << path;
    return;
  }
  if (platform::OpenWithDesktop(folder.string()) == 0) {
    LogLine(LogLevel::Error) << "OpenLocalFolder: cannot start xdg-open";
  }
}

}  // namespace qlx
