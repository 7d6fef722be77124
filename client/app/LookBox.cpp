/*
 * Does the arithmetic of pixel boxes; as the far edges are exclusive, a side is a plain
 * difference.
 */
#include "client/app/LookBox.h"

#include <algorithm>

namespace qlx {

int64_t LookBox::Area() const {
  // Both sides are widened before multiplying, so the product is formed in 64 bits.
  return IsEmpty() ? 0 : static_cast<int64_t>(x2 - x1) * static_cast<int64_t>(y2 - y1);
}

LookBox LookBox::Unite(const LookBox& a, const LookBox& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return LookBox{std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}

LookBox LookBox::Intersect(const LookBox& a, const LookBox& b) {
  // Boxes apart come out inverted, as x from 20 to 10, which IsEmpty recognises.
  return LookBox{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

std::string LookBox::Text() const {
  return std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2 - x1) + "," +
         std::to_string(y2 - y1);
}

}  // namespace qlx
