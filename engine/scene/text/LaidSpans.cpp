/*
 * Joins spans as they arrive, so Covers need only look at the last span starting at or before x.
 */
#include "engine/scene/text/LaidSpans.h"

#include <algorithm>
#include <iterator>

namespace qlx {

void LaidSpans::Add(float left, float right) {
  // The negated test also drops NaN bounds, which would break the map's order.
  if (!(left < right)) return;
  auto next = spans_.upper_bound(left);
  if (next != spans_.begin()) {
    const auto previous = std::prev(next);
    // Touching spans join as well: [0, 5) and [5, 8) become [0, 8).
    if (previous->second >= left) {
      left = previous->first;
      right = std::max(right, previous->second);
      next = previous;
    }
  }
  // Spans that start inside the new one or at its end join it.
  while (next != spans_.end() && next->first <= right) {
    right = std::max(right, next->second);
    next = spans_.erase(next);
  }
  spans_.emplace_hint(next, left, right);
}

bool LaidSpans::Covers(float x) const {
  auto next = spans_.upper_bound(x);
  if (next == spans_.begin()) return false;
  return x < std::prev(next)->second;
}

}  // namespace qlx
