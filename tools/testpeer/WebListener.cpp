/*
 * Runs a small HTTP or HTTPS server on a loopback port in its own thread, recording requests and
 * answering with the status and body set for their path. Run accepts one connection at a time,
 * Stream hides whether it is plain or TLS, and Serve reads a single request, records it, waits
 * while answers are held and replies. The mutex guards the request list, the statuses, the bodies
 * and the held flag, which callers change while the thread runs. Setting stop_ ends the accept
 * loop, the socket waits and the hold.
 */
#include "tools/testpeer/WebListener.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/TcpSocket.h"

namespace qlx::testpeer {

namespace {

constexpr size_t kHeadLimit = 64 * 1024;
constexpr size_t kBodyLimit = 16 * 1024 * 1024;
// Longest single sleep in Select, and so roughly how long a stop can go unnoticed.
constexpr int32_t kPollMs = 20;
// Counted from the Stream's construction over all its waits together, not per read. The hold in
// Serve is not bounded by it.
constexpr auto kConnectionLimit = std::chrono::seconds(20);

using Clock = std::chrono::steady_clock;

// Changes ASCII letters only, so the result does not depend on the locale and keeps its length.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* Reason(int32_t status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 204:
      return "No Content";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    case 413:
      return "Content Too Large";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

// The value of `key="…"` (or key=…) in a header such as Content-Disposition.
std::string HeaderParameter(const std::string& header, const std::string& key) {
  // The search runs on the lowered copy, but the value is cut from the original at the same
  // offsets, so its case survives.
  const std::string lower = Lower(header);
  size_t at = 0;
  while ((at = lower.find(key + "=", at)) != std::string::npos) {
    // The key must start a parameter. In "filename=a; name=b" the first "name=" follows an 'e' and
    // is skipped; the second follows a blank and counts.
    if (at == 0 || lower[at - 1] == ' ' || lower[at - 1] == ';') break;
    at += key.size();
  }
  if (at == std::string::npos) return std::string();
  size_t start = at + key.size() + 1;
  if (start < header.size() && header[start] == '"') {
    const size_t end = header.find('"', start + 1);
    return end == std::string::npos ? std::string() : header.substr(start + 1, end - start - 1);
  }
  const size_t end = header.find(';', start);
  return TrimBlanks(header.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::vector<WebPart> SplitMultipart(const std::string& body, const std::string& boundary) {
  std::vector<WebPart> parts;
  if (boundary.empty()) return parts;
  // The added CRLF lets a delimiter at the very start of the body match in the same way as the
  // later ones.
  const std::string text = "\r\n" + body;
  const std::string delimiter = "\r\n--" + boundary;
  size_t at = text.find(delimiter);
  while (at != std::string::npos) {
    size_t start = at + delimiter.size();
    // Two dashes after the delimiter mark the end of the body; anything else but a CRLF ends the
    // split too, keeping the parts found so far.
    if (text.compare(start, 2, "--") == 0) break;
    if (text.compare(start, 2, "\r\n") != 0) break;
    start += 2;
    const size_t head_end = text.find("\r\n\r\n", start);
    if (head_end == std::string::npos) break;
    // A part counts only if another delimiter follows, so a cut last part is dropped.
    const size_t next = text.find(delimiter, head_end + 4);
    if (next == std::string::npos) break;
    WebPart part;
    size_t line_start = start;
    // The last header line ends at head_end itself; the + 2 lets the loop take that line and stop
    // right after its CRLF.
    while (line_start < head_end + 2) {
      const size_t line_end = text.find("\r\n", line_start);
      const std::string line = text.substr(line_start, line_end - line_start);
      const size_t colon = line.find(':');
      if (colon != std::string::npos && Lower(line.substr(0, colon)) == "content-disposition") {
        part.name = HeaderParameter(line.substr(colon + 1), "name");
        part.fileName = HeaderParameter(line.substr(colon + 1), "filename");
      }
      line_start = line_end + 2;
    }
    // The CRLF before the next delimiter is part of that delimiter, so it does not end up in the
    // bytes.
    part.bytes = text.substr(head_end + 4, next - head_end - 4);
    parts.push_back(std::move(part));
    at = next;
  }
  return parts;
}

}  // namespace

struct WebListener::SslContext {
  SSL_CTX* context = nullptr;
  ~SslContext() {
    if (context != nullptr) SSL_CTX_free(context);
  }
};

// One accepted connection, plain or TLS, read and written with short waits so the listener can stop.
class WebListener::Stream {
 public:
  // Takes over the socket, which the destructor closes. A null context means a plain connection;
  // stop is kept by reference and must outlive the stream.
  Stream(platform::SocketHandle socket, SSL_CTX* context, const std::atomic<bool>& stop)
      : socket_(socket), stop_(stop), deadline_(Clock::now() + kConnectionLimit) {
    if (context != nullptr) {
      ssl_ = SSL_new(context);
      SSL_set_fd(ssl_, socket_);
    }
  }
  ~Stream() {
    if (ssl_ != nullptr) {
      // Called before the socket is shut, so the TLS closing notice can still go out.
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    platform::ShutdownBoth(socket_);
    platform::CloseSocket(socket_);
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  bool Handshake() {
    if (ssl_ == nullptr) return true;
    for (;;) {
      const int result = SSL_accept(ssl_);
      if (result == 1) return true;
      if (!WaitFor(SSL_get_error(ssl_, result))) return false;
    }
  }

  // Bytes read, 0 when the peer closed, -1 on an error, a stop or the connection's time limit.
  int64_t Read(char* buffer, size_t size) {
    for (;;) {
      if (ssl_ != nullptr) {
        const int got = SSL_read(ssl_, buffer, static_cast<int>(size));
        if (got > 0) return got;
        const int error = SSL_get_error(ssl_, got);
        // Only a proper TLS close counts as the end; other errors go through WaitFor and, unless
        // it is a wait, give -1.
        if (error == SSL_ERROR_ZERO_RETURN) return 0;
        if (!WaitFor(error)) return -1;
      } else {
        const int64_t got = platform::Receive(socket_, buffer, size);
        if (got >= 0) return got;
        if (!platform::IsWouldBlock(platform::LastSocketError()) || !Wait(true)) return -1;
      }
    }
  }

  bool WriteAll(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      if (ssl_ != nullptr) {
        const int put = SSL_write(ssl_, bytes.data() + sent, static_cast<int>(bytes.size() - sent));
        if (put > 0) {
          sent += static_cast<size_t>(put);
        } else if (!WaitFor(SSL_get_error(ssl_, put))) {
          return false;
        }
      } else {
        const int64_t put = platform::Send(socket_, bytes.data() + sent, bytes.size() - sent);
        if (put > 0) {
          sent += static_cast<size_t>(put);
        } else if (!platform::IsWouldBlock(platform::LastSocketError()) || !Wait(false)) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  // Waits for the direction OpenSSL names, not the caller's: a TLS read may need the socket
  // writable and a write may need it readable.
  bool WaitFor(int ssl_error) {
    if (ssl_error == SSL_ERROR_WANT_READ) return Wait(true);
    if (ssl_error == SSL_ERROR_WANT_WRITE) return Wait(false);
    // The error queue belongs to the thread, so entries left here could distort SSL_get_error for
    // the next connection.
    ERR_clear_error();
    return false;
  }
  bool Wait(bool readable) {
    // Sleeps in slices of kPollMs and tests the stop flag and the deadline between them.
    while (!stop_ && Clock::now() < deadline_) {
      platform::SocketSet read;
      platform::SocketSet write;
      (readable ? read : write).Add(socket_);
      const int32_t ready = platform::Select(read, write, kPollMs);
      if (ready > 0) return true;
      if (ready < 0 && !platform::IsWouldBlock(platform::LastSocketError())) return false;
    }
    return false;
  }

  platform::SocketHandle socket_;
  SSL* ssl_ = nullptr;
  const std::atomic<bool>& stop_;
  Clock::time_point deadline_;
};

WebListener::WebListener() { Start(); }

WebListener::WebListener(const Tls& tls) : ssl_(std::make_unique<SslContext>()) {
  ssl_->context = SSL_CTX_new(TLS_server_method());
  if (ssl_->context == nullptr ||
      SSL_CTX_use_certificate_chain_file(ssl_->context, tls.certificateFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ssl_->context, tls.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
    ERR_clear_error();
    return;  // Port() stays 0
  }
  // Started last, because the new thread reads ssl_->context.
  Start();
}

WebListener::~WebListener() {
  {
    // Serve tests stop_ under this mutex before it sleeps. Setting it without the lock could fall
    // between test and sleep, the notification would be lost and join would hang.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  released_.notify_all();
  // The thread must end before the listening socket is closed, since Run still selects on it.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) platform::CloseSocket(listener_);
}

void WebListener::Start() {
  uint16_t port = 0;
  // Port 0 lets the system choose a free port, which comes back in port. On failure no thread
  // starts and port_ is left alone.
  listener_ = platform::ListenLoopback(0, 8, port);
  if (listener_ < 0) return;
  port_ = port;
  thread_ = std::thread([this] { Run(); });
}

void WebListener::SetStatus(const std::string& path, int32_t status) {
  std::lock_guard<std::mutex> lock(mutex_);
  statuses_[path] = status;
}

std::vector<WebRequest> WebListener::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Counts all requests recorded so far, not new ones: after two, pass 3 to wait for one more.
// Returns false if the limit passes first.
bool WebListener::WaitForRequests(size_t n, int64_t limitMs) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return recorded_.wait_for(lock, std::chrono::milliseconds(limitMs), [&] { return requests_.size() >= n; });
}

void WebListener::Record(WebRequest request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(std::move(request));
  }
  recorded_.notify_all();
}

void WebListener::SetHeld(bool held) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = held;
  }
  released_.notify_all();
}

void WebListener::SetBody(const std::string& path, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  bodies_[path] = body;
}

// Returns a copy taken under the lock, as SetBody may replace the entry meanwhile; a path without
// an entry gives an empty body.
std::string WebListener::BodyFor(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = bodies_.find(path);
  return found == bodies_.end() ? std::string() : found->second;
}

int32_t WebListener::StatusFor(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = statuses_.find(path);
  return found == statuses_.end() ? 200 : found->second;
}

void WebListener::Run() {
  while (!stop_) {
    platform::SocketSet read;
    platform::SocketSet write;
    read.Add(listener_);
    // A timeout and an error both go back to the test of stop_.
    if (platform::Select(read, write, kPollMs) <= 0) continue;
    const platform::SocketHandle socket = platform::Accept(listener_, nullptr);
    if (socket == platform::kInvalidSocket) continue;
    // Counted before the handshake, so connections whose TLS setup fails are included.
    ++connections_;
    Stream stream(socket, ssl_ ? ssl_->context : nullptr, stop_);
    if (stream.Handshake()) Serve(stream);
  }
}

void WebListener::Serve(Stream& stream) {
  std::string input;
  char chunk[16384];
  size_t head_end = std::string::npos;
  while ((head_end = input.find("\r\n\r\n")) == std::string::npos) {
    if (input.size() > kHeadLimit) return;
    const int64_t got = stream.Read(chunk, sizeof(chunk));
    if (got <= 0) return;
    input.append(chunk, static_cast<size_t>(got));
  }
  // The loop's test misses a head completed by the last chunk: with 65000 bytes read, one more
  // chunk may end the head beyond 65536.
  if (head_end > kHeadLimit) return;
  WebRequest request;
  const std::string head = input.substr(0, head_end);
  // Whatever was read past the blank line is already the start of the body and must be kept.
  std::string rest = input.substr(head_end + 4);
  const size_t line_end = head.find("\r\n");
  const std::string request_line = head.substr(0, line_end);
  const size_t first_space = request_line.find(' ');
  const size_t second_space = request_line.find(' ', first_space + 1);
  if (first_space == std::string::npos || second_space == std::string::npos) return;
  request.method = request_line.substr(0, first_space);
  // The path is kept as sent, with any query, so SetStatus and SetBody must be given the same text
  // to match.
  request.path = request_line.substr(first_space + 1, second_space - first_space - 1);
  // Here at stands on the CRLF before a header line; npos means there are no further lines.
  for (size_t at = line_end; at != std::string::npos && at < head.size();) {
    const size_t start = at + 2;
    const size_t end = head.find("\r\n", start);
    const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t colon = line.find(':');
    // Names are stored in lower case, which the lookups below rely on. A repeated header replaces
    // the earlier value, and a line without a colon is skipped.
    if (colon != std::string::npos)
      request.headers[Lower(TrimBlanks(line.substr(0, colon)))] = TrimBlanks(line.substr(colon + 1));
    at = end;
  }
  // In this mode the request is neither recorded nor answered; input is discarded until the peer
  // closes, a stop or the time limit.
  if (silent_) {
    while (stream.Read(chunk, sizeof(chunk)) > 0) {
    }
    return;
  }
  const auto header = [&request](const std::string& name) {
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string() : found->second;
  };
  // Must go out before the body is read, since such a client may hold the body back until it sees
  // this line.
  if (Lower(header("expect")) == "100-continue" && !stream.WriteAll("HTTP/1.1 100 Continue\r\n\r\n")) return;
  const bool chunked = Lower(header("transfer-encoding")).find("chunked") != std::string::npos;
  if (chunked) {
    // Chunks: hex size line, data, CRLF; a zero size ends the body.
    for (;;) {
      size_t size_end;
      while ((size_end = rest.find("\r\n")) == std::string::npos) {
        const int64_t got = stream.Read(chunk, sizeof(chunk));
        if (got <= 0) return;
        rest.append(chunk, static_cast<size_t>(got));
      }
      // Parsing stops at the first character that is not a hex digit, so "1a;x" gives 26 and the
      // extension is ignored.
      const size_t size = std::strtoul(rest.substr(0, size_end).c_str(), nullptr, 16);
      if (request.body.size() + size > kBodyLimit) return;
      // Size line, its CRLF, the data and the closing CRLF must all be there. For "5\r\nhello\r\n"
      // that is 1 + 2 + 5 + 2 = 10 bytes.
      while (rest.size() < size_end + 2 + size + 2) {
        const int64_t got = stream.Read(chunk, sizeof(chunk));
        if (got <= 0) return;
        rest.append(chunk, static_cast<size_t>(got));
      }
      request.body += rest.substr(size_end + 2, size);
      rest.erase(0, size_end + 2 + size + 2);
      // Tested after the erase, so the zero chunk's own CRLF is consumed as well.
      if (size == 0) break;
    }
  } else {
    const std::string length_text = header("content-length");
    const unsigned long long length =
        length_text.empty() ? 0 : std::strtoull(length_text.c_str(), nullptr, 10);
    // Refused before the body is read, and not recorded; a chunked body over the limit ends the
    // connection without an answer.
    if (length > kBodyLimit) {
      stream.WriteAll("HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    while (rest.size() < length) {
      const int64_t got = stream.Read(chunk, sizeof(chunk));
      if (got <= 0) return;
      rest.append(chunk, static_cast<size_t>(got));
    }
    request.body = rest.substr(0, static_cast<size_t>(length));
  }
  const std::string content_type = header("content-type");
  if (Lower(content_type).rfind("multipart/form-data", 0) == 0)
    request.parts = SplitMultipart(request.body, HeaderParameter(content_type, "boundary"));
  // Read before Record moves the request away, and before the hold, so settings changed while the
  // answer is held do not affect it.
  const int32_t status = StatusFor(request.path);
  const std::string body = BodyFor(request.path);
  // Recorded before the hold, so WaitForRequests can see a request whose answer is still held
  // back.
  Record(std::move(request));
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Blocks the only serving thread, so later connections wait too. Testing stop_ lets the
    // destructor end a hold that was never released.
    released_.wait(lock, [this] { return !held_ || stop_; });
  }
  std::string answer = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  if (status >= 300 && status < 400) answer += "Location: /moved/\r\n";
  answer += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  stream.WriteAll(answer);
}

}  // namespace qlx::testpeer
