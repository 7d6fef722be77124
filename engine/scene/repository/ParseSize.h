#pragma once

#include <string_view>

namespace qlx {

// A size of a node, layout or style file: "" is 0; "%F" is floor(F × reference + 0.5); any other text is
// a plain number (not rounded). Texts that are not numbers read as 0.
float ParseSize(std::string_view text, float reference);

}  // namespace qlx
