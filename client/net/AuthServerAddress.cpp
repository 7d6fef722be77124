/*
 * Finds the authorization server by downloading a small text and checking both of its lines before
 * use. Fetching and parsing are separate steps, and failures in either go through Fail, so they
 * log the same line and return no address.
 */
#include "client/net/AuthServerAddress.h"

#include <charconv>
#include <string_view>

#include "client/net/HttpGet.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

constexpr int32_t kFetchTimeoutMs = 5000;
constexpr int32_t kFetchLimit = 100;
constexpr size_t kMaxHostLength = 253;

std::string_view TrimLine(std::string_view line) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  return line;
}

std::optional<AuthServerAddress> Fail() {
  LogLine(LogLevel::Error) << "Unable to detect authorization server address";
  return std::nullopt;
}

}  // namespace

bool IsAuthServerHost(std::string_view host) {
  if (host.empty() || host.size() > kMaxHostLength) return false;
  for (char c : host) {
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// from_chars takes no leading blank or plus sign and stops at the first non-digit, so "80a" fails
// the end check. The value is parsed as 32 bits wide so that "70000" is seen as out of range
// instead of wrapping.
std::optional<uint16_t> ParseAuthServerPort(std::string_view text) {
  uint32_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (port < 1 || port > 65535) return std::nullopt;
  return static_cast<uint16_t>(port);
}

std::optional<AuthServerAddress> ReadAuthServerAddress(const std::string& bytes) {
  const std::string_view text(bytes);
  const size_t firstEnd = text.find('\n');
  // The newline after the host is required; without it there is no port line.
  if (firstEnd == std::string_view::npos) return Fail();
  const std::string_view host = TrimLine(text.substr(0, firstEnd));
  std::string_view rest = text.substr(firstEnd + 1);
  // The newline after the port is optional: find then gives npos and substr takes the rest.
  // "host\r\n4000" gives "host" and 4000, and lines after the second are ignored.
  const std::string_view portLine = TrimLine(rest.substr(0, rest.find('\n')));
  const std::optional<uint16_t> port = ParseAuthServerPort(portLine);
  if (!IsAuthServerHost(host) || !port) return Fail();
  return AuthServerAddress{std::string(host), *port};
}

std::optional<AuthServerAddress> FetchAuthServerAddress(const std::string& url) {
  LogLine(LogLevel::Info) << "Detecting authorization server address...";
  std::string bytes;
  int32_t size = kFetchLimit;
  if (!HttpGet(url, kFetchTimeoutMs, bytes, size)) return Fail();
  return ReadAuthServerAddress(bytes);
}

}  // namespace qlx
