#include "platform/SecureWipe.h"

#include <string.h>

namespace qlx::platform {

void SecureWipe(void* data, size_t size) {
  if (data != nullptr && size > 0) ::explicit_bzero(data, size);
}

void SecureWipe(std::string& text) {
  // The whole buffer: earlier, longer contents may still sit past the current size.
  text.resize(text.capacity());
  SecureWipe(text.data(), text.size());
  text.clear();
}

}  // namespace qlx::platform
