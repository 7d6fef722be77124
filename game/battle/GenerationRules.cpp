/*
 * Does the arithmetic of map generation (chance tests, shifts, wall splits and wall walks), each
 * result depending on the arguments alone so that equal inputs give equal maps.
 */
#include "game/battle/GenerationRules.h"

#include <cmath>

#include "engine/core/text/Numbers.h"
#include "game/battle/MapCompound.h"

namespace qlx {

namespace {

constexpr float kChanceScale = 100000.0f;
constexpr float kGroupStep = 0.000001f;

}  // namespace

bool FixedChancePasses(float chance, float f) { return chance >= f; }

bool RandomChancePasses(float chance, float f) {
  const float drawn = f * kChanceScale;
  const float limit = chance * kChanceScale;
  // Compared as floats: a chance far above 1 must not overflow an integer.
  return std::trunc(drawn) <= std::trunc(limit);
}

// With dispersion 2, f = 0.1 gives k = 0 and a move of 2, while f = 0.9 gives k = 4 and a move of
// -2.
int32_t DispersionMove(float f, int32_t dispersion) {
  const float product = f * static_cast<float>(2 * dispersion);
  const float sum = product + 0.5f;
  const auto k = static_cast<int32_t>(static_cast<float>(std::floor(static_cast<double>(sum))));
  return dispersion - k;
}

bool GroupPasses(float chance, float f) {
  return RoundToStep(chance, kGroupStep) >= RoundToStep(f, kGroupStep);
}

SegmentSplit SplitSegment(int32_t length, int32_t pieceLength) {
  SegmentSplit split{(length - 1) / pieceLength, (length - 1) % pieceLength};
  if (split.pieces >= 3) {
    // Pieces times piece length plus rest stays length - 1: length 20 in pieces of 2 starts at 9
    // and 1 and ends at 6 and 7.
    while (split.rest < split.pieces && split.pieces >= 3) {
      --split.pieces;
      split.rest += pieceLength;
    }
  }
  return split;
}

int32_t WalkLength(const Matrix<int>& passability, const Matrix<int>& ground, const MapCompound& compound,
                   CellPoint from, CellPoint step) {
  int32_t x = from.x;
  int32_t y = from.y;
  int32_t moves = 0;
  // Looking three cells ahead keeps two cells beyond the end: from x = 0 in a width of 10 the walk
  // stops at x = 7 at the latest. The step must not be (0, 0), or a free cell would loop forever.
  while (passability.IsInside(x + 3 * step.x, y + 3 * step.y)) {
    const int32_t nx = x + step.x;
    const int32_t ny = y + step.y;
    if (passability.At(nx, ny) != 0 || !ground.IsInside(nx, ny) || !compound.AcceptsGround(ground.At(nx, ny)))
      break;
    x = nx;
    y = ny;
    ++moves;
  }
  return moves;
}

}  // namespace qlx
