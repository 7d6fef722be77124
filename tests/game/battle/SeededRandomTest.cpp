/*
 * Checks a seeded generator bit for bit, since the same seed has to give the same sequence. Each
 * draw advances the 32-bit state, mixes it into the answer and raises a counter that seeding does
 * not reset. Seed 0 and a new generator take their state from the Rand function, which the test
 * replaces with fixed values.
 */
#include "game/battle/SeededRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/base/Random.h"

namespace qlx {
namespace {

struct Draw {
  uint32_t value;
  uint32_t state;
};

// Values from the generator's definition: state × 214013 + 2531011, answer state ^ (state >> 15).
TEST(SeededRandom, KnownSequences) {
  struct Case {
    uint32_t seed;
    std::vector<Draw> draws;
  };
  // For seed 1 the state becomes 214013 + 2531011 = 2745024. Shifted right by 15 that is 83, and
  // 2745024 ^ 83 = 2744979.
  const std::vector<Case> cases = {
      {1,
       {{2744979u, 2745024u},
        {3357697732u, 3357800067u},
        {415151687u, 415139642u},
        {3884301853u, 3884216597u},
        {3403696711u, 3403800452u},
        {1030515439u, 1030492215u}}},
      {12345, {{2644576600u, 2644521496u}, {1255996867u, 1255958651u}}},
  };
  for (const Case& c : cases) {
    SeededRandom random;
    random.Seed(c.seed);
    for (size_t i = 0; i < c.draws.size(); ++i) {
      EXPECT_EQ(c.draws[i].value, random.Next()) << c.seed << " #" << i;
      EXPECT_EQ(c.draws[i].state, random.GetState()) << c.seed << " #" << i;
    }
  }
}

TEST(SeededRandom, ZeroSeedTakesTheStateFromRand) {
  // The replacement has to be in place before the generator is built, because the constructor also
  // reads Rand.
  SetRandForTest([] { return 0u; });
  SeededRandom random;
  random.Seed(0);
  EXPECT_EQ(0u, random.GetState());
  EXPECT_EQ(2530958u, random.Next());
  EXPECT_EQ(2531011u, random.GetState());

  SetRandForTest([] { return 77u; });
  SeededRandom fromRand;
  EXPECT_EQ(77u, fromRand.GetState());
}

TEST(SeededRandom, CounterKeepsCountingAcrossSeeds) {
  SeededRandom random;
  EXPECT_EQ(0u, random.GetCounter());
  random.Seed(1);
  for (int i = 0; i < 5; ++i) random.Next();
  random.NextFloat();
  // NextFloat uses exactly one draw, so five calls of Next and one of NextFloat make 6.
  EXPECT_EQ(6u, random.GetCounter());
  random.Seed(99);
  EXPECT_EQ(6u, random.GetCounter());
  EXPECT_EQ(99u, random.GetState());
}

TEST(SeededRandom, SignedSeedIsTakenBitForBit) {
  SeededRandom a;
  SeededRandom b;
  const int32_t battleSeed = -2;
  a.Seed(battleSeed);
  b.Seed(0xFFFFFFFEu);
  EXPECT_EQ(0xFFFFFFFEu, a.GetState());
  EXPECT_EQ(b.Next(), a.Next());
}

TEST(SeededRandom, NextFloatIsExactAndBelowOne) {
  SeededRandom random;
  random.Seed(1);
  // The first draw for seed 1 is 2744979; its remainder by 1000000 is 744979, divided by 1000000
  // in float. Comparing bits allows no rounding difference.
  EXPECT_EQ(std::bit_cast<uint32_t>(0.744979f), std::bit_cast<uint32_t>(random.NextFloat()));

  // The largest value: 999999 / 1000000 in float.
  const float largest = 999999.0f / 1000000.0f;
  EXPECT_LT(largest, 1.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(0.999999f), std::bit_cast<uint32_t>(largest));

  random.Seed(4242);
  float highest = 0.0f;
  for (int i = 0; i < 200000; ++i) {
    const float f = random.NextFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    highest = std::max(highest, f);
  }
  EXPECT_LE(highest, largest);
}

}  // namespace
}  // namespace qlx
