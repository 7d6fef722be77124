#pragma once

#include <cstdint>

#include "engine/core/base/Vector2.h"
#include "game/battle/Matrix.h"

namespace qlx {

class MapCompound;

// The small rules of map generation, each computed exactly as every client must (the library builds
// without contraction or fast math): a changed rounding moves a map.

// A fixed compound (and a ground compound's group) passes when chance >= f, in float.
bool FixedChancePasses(float chance, float f);
// A random compound attempt goes on when trunc(f × 100000) <= trunc(chance × 100000), each product
// rounded to float first.
bool RandomChancePasses(float chance, float f);
// The move of one coordinate by a dispersion d >= 1: d − k with k = floor(f × 2d + 0.5), the product and
// the sum in float, the floor in double. In −d..d.
int32_t DispersionMove(float f, int32_t dispersion);
// A compound's group passes when chance and f, each rounded to a step of 0.000001, compare chance >= f.
bool GroupPasses(float chance, float f);

// A straight wall segment: `pieces` pieces of the piece length and `rest` cells left for gaps.
struct SegmentSplit {
  int32_t pieces = 0;
  int32_t rest = 0;
};
// n = (length − 1) / L, r = (length − 1) mod L; from three pieces on, pieces move into the rest while
// the rest is below the piece count. The piece length must be at least 1.
SegmentSplit SplitSegment(int32_t length, int32_t pieceLength);

// How many cells a wall walks from `from` along `step`: it moves while the cell three steps ahead is
// inside the passability matrix and the next cell is free (0) on ground the compound accepts.
int32_t WalkLength(const Matrix<int>& passability, const Matrix<int>& ground, const MapCompound& compound,
                   CellPoint from, CellPoint step);

}  // namespace qlx
