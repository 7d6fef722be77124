#pragma once

#include <limits>
#include <type_traits>

namespace qlx {

// a + b, held at the type's limits instead of overflowing.
template <typename T>
constexpr T SaturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T sum{};
  if (__builtin_add_overflow(a, b, &sum))
    return b < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  return sum;
}

// a - b, held at the type's limits instead of overflowing.
template <typename T>
constexpr T SaturatingSub(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T difference{};
  if (__builtin_sub_overflow(a, b, &difference))
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return difference;
}

}  // namespace qlx
