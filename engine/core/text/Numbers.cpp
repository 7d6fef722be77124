/*
 * Rounds and compares floats, sums polynomials and finds the polynomial through a set of points.
 * FitPolynomial writes one linear equation per point using the same Power that EvaluatePolynomial
 * sums with, so both agree that index i belongs to x^i. All arithmetic is single precision and
 * nothing is shared between calls.
 */
#include "engine/core/text/Numbers.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace qlx {

namespace {

constexpr size_t kMaxPoints = 30;
constexpr float kTiny = 1e-7f;

// x² as x × x, every other power through the library (x^0 = 1).
float Power(float x, size_t exponent) {
  return exponent == 2 ? x * x : std::pow(x, static_cast<float>(exponent));
}

}  // namespace

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
float RoundFloat(float x) { return std::floor(x + 0.5f); }

float RoundToStep(float x, float step) { return std::floor(x / step + 0.5f) * step; }

bool IsNearlyEqual(float a, float b, float epsilon) { return std::fabs(a - b) <= epsilon; }

float EvaluatePolynomial(const std::vector<float>& coefficients, float x) {
  float sum = 0.0f;
  for (size_t i = 0; i < coefficients.size(); ++i) sum += coefficients[i] * Power(x, i);
  return sum;
}

bool FitPolynomial(const std::vector<Vector2f>& points, std::vector<float>& coefficients) {
  const size_t n = points.size();
  if (n > kMaxPoints) return true;
  std::vector<std::vector<float>> a(n, std::vector<float>(n));
  std::vector<float> y(n);
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) a[i][j] = Power(points[i].x, j);
    y[i] = points[i].y;
  }
  // Elimination divides by the diagonal, so a near-zero entry is first swapped away, with a row
  // that leaves both diagonals usable. For x = 1 and 0 the rows (1 1), (1 0) become (1 0), (1 1).
  for (size_t p = 0; p < n; ++p) {
    if (std::fabs(a[p][p]) > kTiny) continue;
    for (size_t i = 0; i < n; ++i) {
      if (i != p && std::fabs(a[i][p]) > kTiny && std::fabs(a[p][i]) > kTiny) {
        std::swap(a[i], a[p]);
        std::swap(y[i], y[p]);
        break;
      }
    }
  }
  for (size_t pivot = 0; pivot < n; ++pivot) {
    // Elimination can also empty a pivot: two points with the same x leave a zero row. This return
    // comes before the insert, so coefficients stays untouched.
    if (std::fabs(a[pivot][pivot]) <= kTiny) return true;
    for (size_t r = pivot + 1; r < n; ++r) {
      const float factor = a[r][pivot] / a[pivot][pivot];
      for (size_t c = pivot; c < n; ++c) a[r][c] -= factor * a[pivot][c];
      y[r] -= factor * y[pivot];
    }
  }
  std::vector<float> solution(n);
  // Solves from the last row up; the test precedes the decrement, so the unsigned k does not wrap
  // inside the body.
  for (size_t k = n; k-- > 0;) {
    float sum = y[k];
    for (size_t c = k + 1; c < n; ++c) sum -= a[k][c] * solution[c];
    solution[k] = sum / a[k][k];
  }
  coefficients.insert(coefficients.end(), solution.begin(), solution.end());
  return false;
}

}  // namespace qlx
