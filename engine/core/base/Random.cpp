/*
 * Draws from the installed generator if there is one, otherwise from a Mersenne Twister that is
 * seeded once, at the first default draw.
 */
#include "engine/core/base/Random.h"

#include <random>

namespace qlx {

namespace {

std::function<uint32_t()>& Override() {
  static std::function<uint32_t()> generator;
  return generator;
}

uint32_t DefaultRand() {
  static std::mt19937 engine{std::random_device{}()};
  return static_cast<uint32_t>(engine());
}

}  // namespace

uint32_t Rand() {
  const auto& generator = Override();
  return generator ? generator() : DefaultRand();
}

void SetRandForTest(std::function<uint32_t()> generator) { Override() = std::move(generator); }

}  // namespace qlx
