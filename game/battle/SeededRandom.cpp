#include "game/battle/SeededRandom.h"

#include "engine/core/base/Random.h"

namespace qlx {

SeededRandom::SeededRandom() { Seed(0); }

void SeededRandom::Seed(uint32_t seed) { state_ = seed != 0 ? seed : Rand(); }

uint32_t SeededRandom::Next() {
  state_ = state_ * 214013u + 2531011u;
  ++counter_;
  return state_ ^ (state_ >> 15);
}

float SeededRandom::NextFloat() {
  // r < 2^24 converts exactly; the quotient is rounded once, in float.
  const uint32_t r = Next() % 1000000u;
  return float(r) / 1000000.0f;
}

}  // namespace qlx
