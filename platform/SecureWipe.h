#pragma once

#include <cstddef>
#include <string>

namespace qlx::platform {

// Overwrites the bytes with zeros in a way the optimiser keeps.
void SecureWipe(void* data, size_t size);
// Zeros the string's characters and then empties it.
void SecureWipe(std::string& text);

}  // namespace qlx::platform
