#pragma once

namespace qlx {

// A triple of floats.
class Vector3f {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3f() = default;
  constexpr Vector3f(float a, float b, float c) : x(a), y(b), z(c) {}

  constexpr bool operator==(const Vector3f& other) const = default;

  constexpr Vector3f operator+(const Vector3f& o) const { return Vector3f(x + o.x, y + o.y, z + o.z); }
  constexpr Vector3f operator-(const Vector3f& o) const { return Vector3f(x - o.x, y - o.y, z - o.z); }
  constexpr Vector3f operator*(float k) const { return Vector3f(x * k, y * k, z * k); }
  constexpr Vector3f& operator+=(const Vector3f& o) { return *this = *this + o; }
  constexpr Vector3f& operator-=(const Vector3f& o) { return *this = *this - o; }
  constexpr Vector3f& operator*=(float k) { return *this = *this * k; }

  constexpr float Dot(const Vector3f& o) const { return x * o.x + y * o.y + z * o.z; }
  float LengthSquared() const { return Dot(*this); }
  // Exactly 0 when the squared length is 0.
  float Length() const;
  // Length below 0.000001.
  bool IsZero() const;
  // Divides by the length when it is not 0 and answers the length.
  float Normalize();
  // Scales to the given length; a zero vector stays unchanged.
  void SetLength(float length);
  // Turns x and y by r radians; a zero vector stays unchanged.
  void RotateXY(float r);
  // The angle of (x, y) against the −x axis in [0, 2π), normalised over all three components; 0 for a zero
  // vector.
  float PlanarAngle() const;
};

}  // namespace qlx
