/*
 * Wraps the platform's HTTP call for small downloads, reducing its transfer code and status to a
 * bool and emptying the caller's buffer on failure.
 */
#include "client/net/HttpGet.h"

#include <algorithm>

#include "engine/core/log/LogLine.h"
#include "platform/Http.h"

namespace qlx {

bool HttpGet(const std::string& address, int32_t timeoutMs, std::string& buffer, int32_t& size) {
  platform::HttpOptions options;
  options.connectTimeoutMs = timeoutMs;
  options.totalTimeoutMs = timeoutMs;
  // A negative size asks for 0 bytes; cast directly to size_t it would become a huge limit.
  const platform::HttpResult result =
      platform::HttpGet(address, static_cast<size_t>(std::max(size, 0)), options);
  buffer.clear();
  if (result.transferCode != 0) {
    LogLine(LogLevel::Error) << "Cannot access URL: " << address;
    return false;
  }
  if (result.status != 200 && result.status != 302) return false;
  buffer = result.body;
  size = static_cast<int32_t>(buffer.size());
  return true;
}

}  // namespace qlx
