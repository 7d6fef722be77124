#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qlx::platform {

// One part of a multipart form: a text value, or a file sent with its bytes and its file name.
struct HttpPart {
  std::string name;
  std::string value;  // the text, or the file's UTF-8 path
  bool isFile = false;
};

struct HttpOptions {
  std::string caFile;  // empty: the system's certificate store
  int64_t connectTimeoutMs = 10000;
  int64_t totalTimeoutMs = 60000;
};

// libcurl's code of the transfer (0 = it completed), the HTTP status it got (0 = none) and the answer's
// body where one is kept.
struct HttpResult {
  int32_t transferCode = 0;
  int32_t status = 0;
  std::string body;
};

// libcurl codes the rules answer before any connection.
inline constexpr int32_t kHttpRefusedAddress = 1;   // CURLE_UNSUPPORTED_PROTOCOL
inline constexpr int32_t kHttpUnreadableFile = 26;  // CURLE_READ_ERROR

// POSTs the parts as multipart/form-data, in order. Every transfer follows the same rules: https, or
// http to 127.0.0.1, ::1 and localhost only (any other address is refused without connecting); peer and
// host verification always on; no redirects; proxies from the environment. A file part that cannot be
// read is refused before connecting.
HttpResult HttpPostMultipart(const std::string& url, const std::vector<HttpPart>& parts,
                             const HttpOptions& options);

// GETs the address under the same rules, except that up to kHttpMaxRedirects redirects are followed,
// each to an address the rules allow (after the last, its answer is the result). Keeps at most `limit` bytes
// of the final answer's body; reaching the limit ends the transfer and counts as complete.
inline constexpr int32_t kHttpMaxRedirects = 5;
HttpResult HttpGet(const std::string& url, size_t limit, const HttpOptions& options);

}  // namespace qlx::platform
