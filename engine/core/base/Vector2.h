#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <type_traits>

namespace qlx {

// A pair of components: integer pairs, float positions and directions, map cells. Integer results are
// computed in int and truncated to the component type.
template <typename T>
class Vector2 {
 public:
  using Scalar = std::conditional_t<std::is_integral_v<T>, int32_t, T>;

  T x = 0;
  T y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(T a, T b) : x(a), y(b) {}

  // Component 0 is x, 1 is y; no bound check.
  constexpr T& operator[](int index) { return index == 0 ? x : y; }
  constexpr const T& operator[](int index) const { return index == 0 ? x : y; }

  constexpr bool operator==(const Vector2& other) const = default;

  constexpr Vector2 operator+(const Vector2& o) const { return Vector2(T(x + o.x), T(y + o.y)); }
  constexpr Vector2 operator-(const Vector2& o) const { return Vector2(T(x - o.x), T(y - o.y)); }
  constexpr Vector2 operator*(Scalar k) const { return Vector2(T(x * k), T(y * k)); }
  constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
  constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
  constexpr Vector2& operator*=(Scalar k) { return *this = *this * k; }

  constexpr Scalar Dot(const Vector2& o) const { return Scalar(x) * Scalar(o.x) + Scalar(y) * Scalar(o.y); }
  // x × x + y × y in float.
  float LengthSquared() const { return float(x) * float(x) + float(y) * float(y); }
  // Exactly 0 when the squared length is 0.
  float Length() const {
    const float squared = LengthSquared();
    return squared == 0.0f ? 0.0f : std::sqrt(squared);
  }

  // Float pairs only.

  // Length below 0.000001.
  bool IsZero() const requires std::is_floating_point_v<T> { return Length() < 0.000001f; }

  // Divides by the length when it is not 0 and answers the length.
  float Normalize() requires std::is_floating_point_v<T> {
    const float length = Length();
    if (length != 0.0f) {
      x /= length;
      y /= length;
    }
    return length;
  }

  // Scales to the given length; a zero vector stays unchanged.
  void SetLength(float length) requires std::is_floating_point_v<T> {
    if (Normalize() == 0.0f) return;
    x *= length;
    y *= length;
  }

  Vector2 Normalized() const requires std::is_floating_point_v<T> {
    Vector2 copy = *this;
    copy.Normalize();
    return copy;
  }

  // Turns by r radians: (x·cos r − y·sin r, x·sin r + y·cos r); a zero vector stays unchanged.
  void Rotate(float r) requires std::is_floating_point_v<T> {
    if (x == 0 && y == 0) return;
    const T c = std::cos(r);
    const T s = std::sin(r);
    *this = Vector2(x * c - y * s, x * s + y * c);
  }

  // The angle of the direction against the −x axis in [0, 2π); 0 for a zero vector.
  float Angle() const requires std::is_floating_point_v<T> {
    const float length = Length();
    if (length == 0.0f) return 0.0f;
    return AngleOf(x / length, y / length);
  }

  // The angle of a normalised direction (nx, ny) against the −x axis, in [0, 2π).
  static float AngleOf(float nx, float ny) {
    const float a = std::acos(std::clamp(-nx, -1.0f, 1.0f));
    const float angle = ny < 0.0f ? a : 2.0f * std::numbers::pi_v<float> - a;
    return angle >= 2.0f * std::numbers::pi_v<float> ? 0.0f : angle;
  }
};

using Vector2i = Vector2<int32_t>;
using Vector2f = Vector2<float>;
// A map cell: x is the column, y the row; (-1, -1) stands for no cell.
using CellPoint = Vector2<int16_t>;

}  // namespace qlx
