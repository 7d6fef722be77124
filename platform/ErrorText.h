#pragma once

#include <cstdint>
#include <string>

namespace qlx::platform {

// The system's message for an error number (strerror_r); empty when it has none.
std::string ErrorText(int32_t code);

// The error number of the calling thread's last failed system call.
int32_t LastError();

}  // namespace qlx::platform
