#pragma once

#include <string_view>

namespace qlx {

// A size from a style file as a real; NaN, infinite and negative values read as 0.
float StyleSize(std::string_view text);
// The same guard for a size already read.
float StyleSize(float value);

}  // namespace qlx
