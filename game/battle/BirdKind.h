#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// The bird kinds a map may enable; a kind is its index.
inline constexpr std::array<std::string_view, 6> BirdKindNames = {"parrot", "raven",   "gull",
                                                                  "eagle",  "firefly", "owl"};

// The index of the exactly equal name, or -1.
int32_t BirdKindFromName(std::string_view name);

}  // namespace qlx
