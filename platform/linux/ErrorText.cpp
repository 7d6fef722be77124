#include "platform/ErrorText.h"

#include <cerrno>
#include <cstring>

namespace qlx::platform {

namespace {

// strerror_r comes in two forms: GNU (answers the text) and XSI (fills the buffer).
[[maybe_unused]] const char* Pick(const char* text, const char*) { return text; }
[[maybe_unused]] const char* Pick(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }

}  // namespace

std::string ErrorText(int32_t code) {
  char buffer[256] = {};
  const char* text = Pick(::strerror_r(code, buffer, sizeof(buffer)), buffer);
  return text != nullptr ? std::string(text) : std::string();
}

int32_t LastError() { return errno; }

}  // namespace qlx::platform
