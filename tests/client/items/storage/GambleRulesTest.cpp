/*
 * Covers the gamble on an item's modifications from price to reels: odds and cost, the choice
 * between money and coins, the outcome drawn from the rank change, and the three reels that spin
 * until they show it. The rules take time, random draws and reel state as arguments, so the tests
 * replay exact frames without a clock or a real generator. A spin picks symbols for the outcome,
 * turns each symbol into a strip offset, and moves the reels by pixels derived from elapsed time
 * until they meet those offsets.
 */
#include "client/items/storage/GambleRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/model/PrototypeRepository.h"
#include "game/model/Stuff.h"

namespace qlx::test::gamble_rules_test {
namespace {

class GambleRules : public ::testing::Test {
 protected:
  // Runs before each test; the rifle built below takes its prototype from this data.
  void SetUp() override { PrototypeRepository::Instance().LoadStuff("data/prototype/-stuff"); }
};

// A rifle whose three modification slots hold the given indices.
IntrusivePtr<Stuff> ModifiedRifle(int8_t a, int8_t b, int8_t c) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(50001);
  stuff->id = 7;
  stuff->modifications.SetSlot(0, a);
  stuff->modifications.SetSlot(1, b);
  stuff->modifications.SetSlot(2, c);
  return stuff;
}

// Hands out the scripted values in order, then repeats the last one.
struct ScriptedDraws {
  std::vector<uint32_t> values;
  // Keeps counting after the script has run out, so a test can read how many draws were made. The
  // script needs at least one value, since size() - 1 wraps round on an empty list.
  size_t next = 0;
  uint32_t operator()() {
    const uint32_t value = values[std::min(next, values.size() - 1)];
    ++next;
    return value;
  }
};

TEST_F(GambleRules, ChanceTextsByRank) {
  struct Row {
    const char* name;
    int8_t a, b, c;
    std::u16string improve, keep, worsen;
  };
  // Slots 4, 12 and 16 have rank 5 each; slot 1 rank 1; slot 2 rank 2.
  const std::vector<Row> rows = {
      {"top rank 15", 4, 12, 16, u"0%", u"80%", u"20%"},
      {"rank 0", 0, 0, 0, u"20%", u"80%", u"0%"},
      {"rank 1", 1, 0, 0, u"20%", u"80%", u"0%"},
      {"rank 2", 2, 0, 0, u"20%", u"70%", u"10%"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int32_t cost = 0;
    float improve = 0, keep = 0, worsen = 0;
    ModifiedRifle(row.a, row.b, row.c)->GetGambleOdds(cost, improve, keep, worsen);
    EXPECT_EQ(row.improve, GambleChanceText(improve));
    EXPECT_EQ(row.keep, GambleChanceText(keep));
    EXPECT_EQ(row.worsen, GambleChanceText(worsen));
  }
  // Chances are fractions, and the text rounds: 49.5 percent becomes 50, where cutting off would
  // give 49.
  EXPECT_EQ(u"50%", GambleChanceText(0.495f));
  EXPECT_EQ(u"100%", GambleChanceText(1.0f));
}

TEST_F(GambleRules, NobilityDiscount) {
  struct Row {
    const char* name;
    int32_t cost;
    bool inClan;
    int32_t level;
    int32_t expected;
  };
  // Each level takes 2 percent off, so level 5 turns 1000 into 900. The reduced price is cut, not
  // the discount: 333 at level 1 is 326.34 and becomes 326. Negative levels count as no discount.
  const std::vector<Row> rows = {
      {"level 5", 1000, true, 5, 900},         {"level 0", 1000, true, 0, 1000},
      {"mark -1", 1000, true, -1, 1000},       {"mark -2", 1000, true, -2, 1000},
      {"not in a clan", 1000, false, 5, 1000}, {"truncated", 333, true, 1, 326},
      {"level 10", 50, true, 10, 40},          {"cost 0", 0, true, 5, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.expected, GambleCostAfterNobility(row.cost, row.inClan, row.level));
  }
}

TEST_F(GambleRules, PaymentModeSwitchesAndCaptions) {
  const std::u16string off = u"#{checkbox}";
  const std::u16string on = u"#{checkbox}#{<-32}#{btn_ok}";
  struct Row {
    const char* name;
    GamblePaymentFacts facts;
    int32_t mode;
    bool moneySwitch, coinSwitch, canPay;
    std::u16string caption1, caption2;
  };
  // The facts are cost, money, coins and the previous mode. The previous mode survives only when
  // both ways of paying are open; without coins it falls back to 0, and with coins but too little
  // money it becomes 1. Only the switch to the other mode is enabled, and only if that mode is
  // available. A cost of 0 is never payable, not even with coins.
  const std::vector<Row> rows = {
      {"no coins, money enough", {100, 500, 0, 0}, 0, false, false, true, on, off},
      {"no coins, coin mode before", {100, 500, 0, 1}, 0, false, false, true, on, off},
      {"no coins, too little money", {100, 50, 0, 0}, 0, false, false, false, on, off},
      {"coins, too little money", {100, 50, 2, 0}, 1, false, false, true, off, on},
      {"coins, money enough, money mode", {100, 500, 2, 0}, 0, false, true, true, on, off},
      {"coins, money enough, coin mode", {100, 500, 2, 1}, 1, true, false, true, off, on},
      {"exact money", {100, 100, 0, 0}, 0, false, false, true, on, off},
      {"cost 0", {0, 500, 0, 0}, 0, false, false, false, on, off},
      {"cost 0 in coin mode", {0, 500, 3, 1}, 1, true, false, false, off, on},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const GamblePayment payment = ResolveGamblePayment(row.facts);
    EXPECT_EQ(row.mode, payment.mode);
    EXPECT_EQ(row.moneySwitch, payment.moneySwitchEnabled);
    EXPECT_EQ(row.coinSwitch, payment.coinSwitchEnabled);
    EXPECT_EQ(row.canPay, payment.canPay);
    EXPECT_EQ(row.caption1, std::u16string(payment.switchCaptions[0]));
    EXPECT_EQ(row.caption2, std::u16string(payment.switchCaptions[1]));
  }
}

TEST_F(GambleRules, CostAndCoinCaptions) {
  EXPECT_EQ(u"125#{ec}", GambleCostCaption(0, 125));
  // A zero cost leaves the caption empty instead of showing 0.
  EXPECT_EQ(u"", GambleCostCaption(0, 0));
  EXPECT_EQ(u"#{gamblecoin}", GambleCostCaption(1, 125));
  EXPECT_EQ(u"2x\n#[^]#[@2]#{^35}#{gamblecoin16}", GambleCoinCaption(2));
  EXPECT_EQ(0xFFFFFF55u, GambleCostColor(true));
  EXPECT_EQ(0xFFFF0000u, GambleCostColor(false));
}

TEST_F(GambleRules, OutcomeClampsTheRankChange) {
  struct Row {
    int32_t newRank, oldRank, outcome;
  };
  // Ranks can jump by more than one, but the result has three values: 4 - 7 = -3 is held at -1 and
  // shifted to 0, and 9 - 7 = 2 is held at 1 and shifted to 2.
  const std::vector<Row> rows = {{4, 7, 0}, {2, 7, 0}, {6, 7, 0}, {7, 7, 1},
                                 {9, 7, 2}, {8, 7, 2}, {15, 0, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.newRank);
    EXPECT_EQ(row.outcome, GambleOutcome(row.newRank, row.oldRank));
  }
}

TEST_F(GambleRules, ReelSymbolsForEachOutcome) {
  struct Row {
    const char* name;
    int32_t outcome;
    std::vector<uint32_t> draws;
    std::array<int32_t, 3> symbols;
  };
  // Three twos mean worse, whatever is drawn. A better result therefore must not show them: 7
  // leaves 2 when divided by 5 and is replaced by 0. For an unchanged rank the first draw does not
  // show up in the symbols; then 1 is taken, 1 and 1 are rejected before 4, and 4 is rejected
  // before 1. Only neighbours must differ, so the outer reels may match.
  const std::vector<Row> rows = {
      {"worse", 0, {4, 1, 3}, {2, 2, 2}},
      {"better, r 3", 2, {3}, {3, 3, 3}},
      {"better, r 2 gives 0", 2, {7}, {0, 0, 0}},
      {"better, r 9", 2, {9}, {4, 4, 4}},
      {"same, neighbours redrawn", 1, {0, 1, 1, 1, 4, 4, 1}, {1, 4, 1}},
      {"same, all differ at once", 1, {0, 0, 1, 2}, {0, 1, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedDraws draws{row.draws};
    // std::ref lets the draws advance this object rather than a copy.
    EXPECT_EQ(row.symbols, GambleReelSymbols(row.outcome, std::ref(draws)));
  }
}

TEST_F(GambleRules, StuckGeneratorStillEnds) {
  ScriptedDraws draws{{3}};
  const std::array<int32_t, 3> symbols = GambleReelSymbols(1, std::ref(draws));
  // The second reel gives up after 64 equal draws and takes the next symbol; the third differs at once.
  EXPECT_EQ((std::array<int32_t, 3>{3, 4, 3}), symbols);
  // One draw up front, one for the first reel, 64 for the second and one for the third.
  EXPECT_EQ(67u, draws.next);
}

TEST_F(GambleRules, ReelOffsetsOfSymbols) {
  // Symbols lie 51 pixels apart after a margin of 4, so symbol 2 is at 4 + 2 * 51 = 106.
  EXPECT_EQ(4, ReelSymbolOffset(0));
  EXPECT_EQ(106, ReelSymbolOffset(2));
  EXPECT_EQ(208, ReelSymbolOffset(4));
}

TEST_F(GambleRules, StepPixels) {
  struct Row {
    int64_t elapsed, pixels;
  };
  // The reels move 128 pixels in 750 ms, rounded down: 16 ms give 2.73 and thus 2 pixels. Time
  // running backwards must not turn them back, so it gives 0.
  const std::vector<Row> rows = {
      {750, 128},
      {1500, 256},
      {16, 2},
      {5, 0},
      {0, 0},
      {-40, 0},
      {3000, 512},
      // 200 days of game time in one step: no overflow.
      {17280000000, 2949120000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.elapsed);
    EXPECT_EQ(row.pixels, ReelStepPixels(row.elapsed));
  }
}

TEST_F(GambleRules, StepTimeCarriesTheRest) {
  struct Row {
    int64_t pixels, ms;
  };
  // 2 px of a 16 ms frame take 11 ms: 5 ms carry over.
  const std::vector<Row> rows = {{2, 11}, {128, 750}, {256, 1500}, {3, 17}, {0, 0}, {-5, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pixels);
    EXPECT_EQ(row.ms, ReelStepTime(row.pixels));
  }
}

TEST_F(GambleRules, ReelsStopOnlyInTheLastWindowLeftToRight) {
  struct Row {
    const char* name;
    // Current offsets, target offsets and the reels already stopped, in that order; {} means all
    // are still turning.
    ReelState reels;
    int64_t step, now, deadline;
    std::array<int32_t, 3> offsets;
    std::array<bool, 3> stoppedNow;
    bool allStopped;
    int64_t newDeadline;
  };
  // Offsets wrap at 256: 250 + 12 passes the end and reaches 6, so a stop at 4 has been crossed
  // and the reel snaps back to it. With 1600 ms left no reel may stop, with 1400 ms it may. A reel
  // also waits for the ones to its left, so a target of -1 in the first holds up all three. The
  // last stop pulls the deadline in to 200 ms from now, but never later than it was: 2000 gives
  // 2200, while 2500 keeps 2600.
  const std::vector<Row> rows = {
      {"before the window",
       {{100, 100, 100}, {110, 110, 110}, {}},
       20,
       1000,
       2600,
       {120, 120, 120},
       {},
       false,
       2600},
      {"first reel stops in the window",
       {{100, 100, 100}, {110, 30, 30}, {}},
       20,
       1200,
       2600,
       {110, 120, 120},
       {true, false, false},
       false,
       2600},
      {"right reel cannot pass a turning one",
       {{100, 100, 100}, {30, 110, 110}, {}},
       20,
       1200,
       2600,
       {120, 120, 120},
       {},
       false,
       2600},
      {"unknown stop never stops",
       {{100, 100, 100}, {-1, 110, 110}, {}},
       300,
       2500,
       2600,
       {144, 144, 144},
       {},
       false,
       2600},
      {"stop past the wrap is caught",
       {{250, 200, 200}, {4, 30, 30}, {}},
       12,
       2000,
       2600,
       {4, 212, 212},
       {true, false, false},
       false,
       2600},
      {"stopped reels hold, last one stops",
       {{4, 55, 100}, {4, 55, 106}, {true, true, false}},
       10,
       2000,
       2600,
       {4, 55, 106},
       {false, false, true},
       true,
       2200},
      {"late stop keeps the nearer deadline",
       {{4, 55, 100}, {4, 55, 106}, {true, true, false}},
       10,
       2500,
       2600,
       {4, 55, 106},
       {false, false, true},
       true,
       2600},
      {"a full turn covers every stop",
       {{100, 100, 100}, {99, 99, 99}, {}},
       256,
       2000,
       2600,
       {99, 99, 99},
       {true, true, true},
       true,
       2200},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ReelStep result = StepReels(row.reels, row.step, row.now, row.deadline);
    EXPECT_EQ(row.offsets, result.reels.offsets);
    EXPECT_EQ(row.stoppedNow, result.stoppedNow);
    EXPECT_EQ(row.allStopped, result.allStopped);
    EXPECT_EQ(row.newDeadline, result.deadline);
  }
}

TEST_F(GambleRules, SpinSoundGap) {
  // The gap must exceed 50 ms; exactly 50 is still too soon.
  EXPECT_FALSE(IsSpinSoundDue(1050, 1000));
  EXPECT_TRUE(IsSpinSoundDue(1051, 1000));
  EXPECT_TRUE(IsSpinSoundDue(1000, 0));
}

TEST_F(GambleRules, RankGaugeGeometry) {
  // The bar grows 6 pixels per rank while the texture offset shrinks by the same amount from 95:
  // rank 7 gives 42 and 53, rank 15 gives 5.
  const ArtRankGaugeGeometry seven = ArtRankGauge(7);
  EXPECT_EQ(42.0f, seven.height);
  EXPECT_EQ(53.0f, seven.textureOffsetY);
  EXPECT_EQ(57.0f, seven.x);
  EXPECT_EQ(187.0f, seven.y);
  EXPECT_EQ(-1.0f, seven.z);
  const ArtRankGaugeGeometry zero = ArtRankGauge(0);
  EXPECT_EQ(0.0f, zero.height);
  EXPECT_EQ(95.0f, zero.textureOffsetY);
  EXPECT_EQ(5.0f, ArtRankGauge(15).textureOffsetY);
}

}  // namespace
}  // namespace qlx::test::gamble_rules_test
