#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// Caption alignments by index.
inline constexpr std::array<std::string_view, 5> kGUIAlignNames = {"center", "left", "right", "top",
                                                                   "bottom"};

// The index of the name or of its decimal number; 0 (center) when none matches.
int32_t AlignFromName(std::string_view text);

}  // namespace qlx
