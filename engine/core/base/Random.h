#pragma once

#include <cstdint>
#include <functional>

namespace qlx {

// Every random draw of the program goes through here.
uint32_t Rand();

// Seam: replaces the generator; an empty function restores the default.
void SetRandForTest(std::function<uint32_t()> generator);

}  // namespace qlx
