#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// Icons of a win streak: up to three icons, from four on one icon and "x" with the count.
std::u16string StreakMarkup(int32_t count);

}  // namespace qlx
