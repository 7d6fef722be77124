#pragma once

#include <cstdint>

namespace qlx {

// Milliseconds of the clock's high-resolution counter: the time base of every connection.
int64_t NetNowMs();

}  // namespace qlx
