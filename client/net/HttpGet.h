#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// Fetches a small file: true when the final status is 200 or 302; then `buffer` holds at most `size` bytes
// of the body and `size` becomes their number. A transfer that gets no answer logs "Cannot access URL: ".
bool HttpGet(const std::string& address, int32_t timeoutMs, std::string& buffer, int32_t& size);

}  // namespace qlx
