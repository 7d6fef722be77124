/*
 * Checks float helpers for rounding, comparing with a tolerance, and evaluating and fitting
 * polynomials. Coefficients run from the constant term upwards, and the fit appends them in the
 * same order that the evaluation reads. FitPolynomial returns false on success and true on
 * failure.
 */
#include "engine/core/text/Numbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Halves go towards positive infinity, so -2.5 gives -2 and not -3. A step works on the quotient:
// 7.5 / 5 = 1.5 rounds to 2 and gives 10. The tolerance is inclusive: a difference of 0.5 passes
// at 0.5 and fails at 0.49.
TEST(Numbers, RoundingTable) {
  EXPECT_EQ(qlx::RoundFloat(2.5f), 3.0f);
  EXPECT_EQ(qlx::RoundFloat(-2.5f), -2.0f);
  EXPECT_EQ(qlx::RoundFloat(-2.6f), -3.0f);
  EXPECT_EQ(qlx::RoundToStep(7.4f, 5.0f), 5.0f);
  EXPECT_EQ(qlx::RoundToStep(7.5f, 5.0f), 10.0f);
  EXPECT_EQ(qlx::RoundToStep(0.3f, 0.25f), 0.25f);
  EXPECT_TRUE(qlx::IsNearlyEqual(1.0f, 1.5f, 0.5f));
  EXPECT_FALSE(qlx::IsNearlyEqual(1.0f, 1.5f, 0.49f));
}

TEST(Numbers, EvaluatePolynomial) {
  EXPECT_EQ(qlx::EvaluatePolynomial({}, 3.0f), 0.0f);
  EXPECT_EQ(qlx::EvaluatePolynomial({2.0f}, 0.0f), 2.0f);  // x^0 = 1, also at 0
  EXPECT_EQ(qlx::EvaluatePolynomial({1.0f, -2.0f, 3.0f, 0.5f}, 2.0f), 1.0f - 4.0f + 12.0f + 4.0f);
}

TEST(Numbers, FitPolynomialThroughAParabola) {
  // y = 2 − 3x + 0.5x²
  const std::vector<qlx::Vector2f> points = {{0.0f, 2.0f}, {2.0f, -2.0f}, {6.0f, 2.0f}};
  // The value already present shows that the fit leaves earlier contents in place.
  std::vector<float> coefficients = {99.0f};
  EXPECT_FALSE(qlx::FitPolynomial(points, coefficients));
  ASSERT_EQ(coefficients.size(), 4u);  // appended
  EXPECT_EQ(coefficients[0], 99.0f);
  EXPECT_NEAR(coefficients[1], 2.0f, 1e-4f);
  EXPECT_NEAR(coefficients[2], -3.0f, 1e-4f);
  EXPECT_NEAR(coefficients[3], 0.5f, 1e-4f);
  // The leading 99 has to go, or it would be read as the constant term. At x = 4 the parabola
  // gives 2 - 12 + 8 = -2.
  const std::vector<float> fitted(coefficients.begin() + 1, coefficients.end());
  EXPECT_NEAR(qlx::EvaluatePolynomial(fitted, 4.0f), -2.0f, 1e-3f);
}

// A failed fit must append nothing, so the vector is still empty after each call.
TEST(Numbers, FitPolynomialFailures) {
  std::vector<float> coefficients;
  // Two points on the same x: singular.
  EXPECT_TRUE(qlx::FitPolynomial({{1.0f, 1.0f}, {1.0f, 2.0f}, {3.0f, 0.0f}}, coefficients));
  EXPECT_TRUE(coefficients.empty());
  // More than 30 points would overrun the working matrix.
  std::vector<qlx::Vector2f> many;
  for (int i = 0; i < 31; ++i) many.emplace_back(static_cast<float>(i) * 0.01f, 1.0f);
  EXPECT_TRUE(qlx::FitPolynomial(many, coefficients));
  EXPECT_TRUE(coefficients.empty());
}

TEST(Numbers, FitPolynomialSwapsAZeroPivot) {
  // x = 0 in the second point leaves a zero on the diagonal: the rows are swapped first.
  const std::vector<qlx::Vector2f> points = {{1.0f, 3.0f}, {0.0f, 1.0f}};  // y = 1 + 2x
  std::vector<float> coefficients;
  EXPECT_FALSE(qlx::FitPolynomial(points, coefficients));
  ASSERT_EQ(coefficients.size(), 2u);
  EXPECT_NEAR(coefficients[0], 1.0f, 1e-5f);
  EXPECT_NEAR(coefficients[1], 2.0f, 1e-5f);
}

}  // namespace
