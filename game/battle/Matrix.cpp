/*
 * Holds the two matrix warnings outside the template, so that Matrix.h needs no logging header and
 * all element types share them.
 */
#include "game/battle/Matrix.h"

#include "engine/core/log/LogLine.h"

namespace qlx::detail {

void LogMatrixOutOfBounds(int32_t x, int32_t y) {
  LogLine(LogLevel::Warning) << "Matrix: access to element out bounds: " << x << ", " << y;
}

void LogMatrixInvalidSize(int32_t width, int32_t height) {
  LogLine(LogLevel::Warning) << "Matrix: invalid size: " << width << ", " << height;
}

}  // namespace qlx::detail
