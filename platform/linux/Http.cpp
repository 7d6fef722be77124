/*
 * Performs HTTP transfers with libcurl, a fresh handle for each one, and reports libcurl's code
 * next to the HTTP status. Both entry points call ApplyTransferRules before sending anything.
 * HttpPostMultipart builds a form, discards the answer's body and returns a redirect as its plain
 * status. HttpGet keeps the body up to a limit through BodySink and follows redirects itself, hop
 * by hop.
 */
#include "platform/Http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/NativePath.h"
#include "platform/linux/HttpTransfer.h"

namespace qlx::platform {

namespace {

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// A new transfer handle, or null when libcurl cannot start.
std::unique_ptr<CURL, EasyDeleter> NewTransfer() {
  // The static runs the global setup once, even with several threads calling, and remembers a
  // failure for later calls.
  static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return std::unique_ptr<CURL, EasyDeleter>(initialized ? curl_easy_init() : nullptr);
}

// Actually opens the file, so permissions are tested too, and accepts regular files only.
bool IsReadableFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

// Claims to have consumed everything; a smaller count would make libcurl abort the transfer.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// The kept part of a GET's body.
struct BodySink {
  std::string* body;
  size_t limit;
  bool full = false;
};

// Appends what fits. With a limit of 10 and 8 bytes kept, room is 2: a chunk of 5 adds 2 bytes and
// returns 0, which aborts, while a chunk of 2 fits exactly, returns 2 and lets the transfer go on.
size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  BodySink& sink = *static_cast<BodySink*>(user);
  const size_t bytes = size * count;
  const size_t room = sink.limit - sink.body->size();
  sink.body->append(data, std::min(bytes, room));
  if (bytes < room) return bytes;
  // Full: answering less than was given ends the transfer.
  sink.full = true;
  return bytes == room ? bytes : 0;
}

}  // namespace

HttpResult HttpPostMultipart(const std::string& url, const std::vector<HttpPart>& parts,
                             const HttpOptions& options) {
  std::unique_ptr<CURL, EasyDeleter> curl = NewTransfer();
  if (!curl) return {CURLE_FAILED_INIT, 0, {}};
  if (!ApplyTransferRules(curl.get(), url, options)) return {kHttpRefusedAddress, 0, {}};
  std::unique_ptr<curl_mime, MimeDeleter> form(curl_mime_init(curl.get()));
  for (const HttpPart& part : parts) {
    curl_mimepart* field = curl_mime_addpart(form.get());
    curl_mime_name(field, part.name.c_str());
    if (part.isFile) {
      const std::string path = NativePath(part.value);
      // Checked before anything is sent, so an unreadable file gets its own code instead of a
      // libcurl error halfway.
      if (!IsReadableFile(path)) return {kHttpUnreadableFile, 0, {}};
      curl_mime_filedata(field, path.c_str());
    } else {
      // The explicit size lets a value contain zero bytes.
      curl_mime_data(field, part.value.c_str(), part.value.size());
    }
  }
  curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, form.get());
  // The answer's body is neither kept nor logged.
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &DiscardBody);
  HttpResult result;
  result.transferCode = static_cast<int32_t>(curl_easy_perform(curl.get()));
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  result.status = static_cast<int32_t>(status);
  return result;
}

HttpResult HttpGet(const std::string& url, size_t limit, const HttpOptions& options) {
  // Redirects are followed here, one transfer per hop, so that every hop passes the rules again.
  std::string address = url;
  HttpResult result;
  // The first request is hop 0, so there are up to kHttpMaxRedirects + 1 transfers. When they are
  // used up, the last redirect answer itself is returned.
  for (int32_t hop = 0; hop <= kHttpMaxRedirects; ++hop) {
    std::unique_ptr<CURL, EasyDeleter> curl = NewTransfer();
    if (!curl) return {CURLE_FAILED_INIT, 0, {}};
    if (!ApplyTransferRules(curl.get(), address, options)) return {kHttpRefusedAddress, 0, {}};
    // Drops the body of the previous redirect answer, so the limit applies afresh to each hop.
    result = HttpResult();
    BodySink sink{&result.body, limit};
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &KeepBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
    CURLcode code = curl_easy_perform(curl.get());
    // The abort caused by a full sink is intended: the shortened body counts as success. Other
    // write errors remain errors.
    if (code == CURLE_WRITE_ERROR && sink.full) code = CURLE_OK;
    result.transferCode = static_cast<int32_t>(code);
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int32_t>(status);
    char* next = nullptr;
    curl_easy_getinfo(curl.get(), CURLINFO_REDIRECT_URL, &next);
    if (code != CURLE_OK || next == nullptr || status < 300 || status >= 400) return result;
    // Copied now, because the text belongs to the handle, which is destroyed at the end of this
    // pass.
    address = next;
  }
  return result;
}

}  // namespace qlx::platform
