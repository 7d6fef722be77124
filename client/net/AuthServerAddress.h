#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlx {

// Where the authorization server listens.
struct AuthServerAddress {
  std::string host;
  uint16_t port = 0;

  bool operator==(const AuthServerAddress&) const = default;
};

// A host name as the address file may give it: 1 to 253 letters, digits, "." and "-".
bool IsAuthServerHost(std::string_view host);
// A port as the address file may give it: a whole decimal number from 1 to 65535, nothing else.
std::optional<uint16_t> ParseAuthServerPort(std::string_view text);

// The address file's text: the host on line 1 (letters, digits, "." and "-", 1 to 253 of them) and the
// port (1 to 65535) on line 2, each trimmed of CR and blanks. Anything else logs "Unable to detect
// authorization server address" and gives nothing.
std::optional<AuthServerAddress> ReadAuthServerAddress(const std::string& bytes);

// Fetches the address file (5000 ms, at most 100 bytes) and reads it; logs "Detecting authorization
// server address..." first and the failure line when it cannot.
std::optional<AuthServerAddress> FetchAuthServerAddress(const std::string& url);

}  // namespace qlx
