#pragma once

#include <cstdint>

namespace qlx {

// The map generator's linear congruential generator; the same seed gives the same values everywhere.
class SeededRandom {
 public:
  // Counter 0, then Seed(0).
  SeededRandom();

  // Seed 0 takes the state from Rand() (not reproducible); any other seed becomes the state. The counter
  // keeps counting. A signed battle seed is passed bit for bit.
  void Seed(uint32_t seed);
  // state = state × 214013 + 2531011; answers state ^ (state >> 15).
  uint32_t Next();
  // (Next() mod 1000000) / 1000000 in single precision: 0 .. 0.999999.
  float NextFloat();

  uint32_t GetState() const { return state_; }
  // Values drawn since construction.
  uint32_t GetCounter() const { return counter_; }

 private:
  uint32_t counter_ = 0;
  uint32_t state_ = 0;
};

}  // namespace qlx
