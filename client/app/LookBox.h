#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// A box of window pixels from the top left, x2 and y2 exclusive.
struct LookBox {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;

  bool IsEmpty() const { return x2 <= x1 || y2 <= y1; }
  int64_t Area() const;
  // The smallest box holding both; an empty box adds nothing.
  static LookBox Unite(const LookBox& a, const LookBox& b);
  // Empty when they share nothing.
  static LookBox Intersect(const LookBox& a, const LookBox& b);
  LookBox Widened(int32_t by) const { return LookBox{x1 - by, y1 - by, x2 + by, y2 + by}; }
  // "x,y,w,h".
  std::string Text() const;
};

}  // namespace qlx
