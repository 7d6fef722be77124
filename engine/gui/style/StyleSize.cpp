/*
 * Turns text into a float and passes it to the float overload, which holds the only range check.
 */
#include "engine/gui/style/StyleSize.h"

#include <cmath>

#include "engine/core/text/Parsing.h"

namespace qlx {

float StyleSize(std::string_view text) { return StyleSize(static_cast<float>(ToDouble(text))); }

float StyleSize(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

}  // namespace qlx
