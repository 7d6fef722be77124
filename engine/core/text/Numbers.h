#pragma once

#include <vector>

#include "engine/core/base/Vector2.h"

namespace qlx {

// floor(x + 0.5).
float RoundFloat(float x);
// floor(x / step + 0.5) × step.
float RoundToStep(float x, float step);
// |a − b| ≤ epsilon.
bool IsNearlyEqual(float a, float b, float epsilon);
// Σ coefficients[i] × x^i.
float EvaluatePolynomial(const std::vector<float>& coefficients, float x);
// Fits a polynomial of degree n − 1 through n points (at most 30) by Gaussian elimination and appends its
// coefficients, lowest power first. Answers true on failure (no coefficients), false on success.
bool FitPolynomial(const std::vector<Vector2f>& points, std::vector<float>& coefficients);

}  // namespace qlx
