/*
 * Decides whether an address may be contacted and sets up a libcurl handle accordingly. HTTPS is
 * accepted for any host, plain HTTP only for this machine. The address is parsed before any option
 * is set, so a refusal leaves the handle untouched.
 */
#include "platform/linux/HttpTransfer.h"

#include <memory>

namespace qlx::platform {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
  void operator()(char* text) const { curl_free(text); }
};

// Gives an empty string for a part that is missing or unreadable, which then matches no accepted
// scheme or host.
std::string UrlPart(CURLU* url, CURLUPart part) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || raw == nullptr) return std::string();
  std::unique_ptr<char, TextDeleter> text(raw);
  return std::string(text.get());
}

// Compares the whole host, so "localhost.example" does not pass; IPv6 is matched with and without
// brackets.
bool IsLoopbackHost(const std::string& host) {
  return host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost";
}

}  // namespace

bool ApplyTransferRules(CURL* curl, const std::string& url, const HttpOptions& options) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  const std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
  const bool plain = scheme == "http" && IsLoopbackHost(host);
  if (scheme != "https" && !plain) return false;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // Limits the handle to the scheme just checked.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plain ? "http" : "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // libcurl must not follow redirects itself, or the next address would bypass the host check
  // above.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
  // Keeps libcurl from using signals for timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Verification stays at libcurl's defaults (on); only the trust store may change.
  if (!options.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
  // Covers one whole transfer; a GET with redirects starts this time anew for each hop.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
  return true;
}

}  // namespace qlx::platform
