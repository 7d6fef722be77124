#pragma once

#include <cstdint>
#include <string_view>

namespace qlx {

// A generation count ("maxcount") of map data: above 65535 it is clamped with a warning naming `owner`.
int32_t TextToCount(std::string_view text, std::string_view owner);

}  // namespace qlx
