/*
 * Holds the calculations behind the gamble page: cost and payment mode, captions, the outcome of a
 * rank change and the motion of the three reels. The functions keep no state; time, random draws
 * and reel positions are passed in. An outcome leads to symbols, symbols to strip offsets, and
 * StepReels turns the reels until each rests on its offset.
 */
#include "client/items/storage/GambleRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

// A generator stuck on one value would redraw for ever; after this many draws the next symbol is taken.
constexpr int32_t kGambleMaxRedraws = 64;
constexpr uint32_t kGambleCostAffordable = 0xFFFFFF55;
constexpr uint32_t kGambleCostTooHigh = 0xFFFF0000;

// The draw is unsigned, so the remainder is 0 to 4 and never negative.
int32_t GambleDrawSymbol(const std::function<uint32_t()>& draw) {
  return static_cast<int32_t>(draw() % kReelSymbolCount);
}

int32_t GambleDrawOtherSymbol(const std::function<uint32_t()>& draw, int32_t previous) {
  for (int32_t i = 0; i < kGambleMaxRedraws; ++i) {
    const int32_t symbol = GambleDrawSymbol(draw);
    if (symbol != previous) return symbol;
  }
  // Wraps from the last symbol to the first: after 4 comes 0. The result still differs from the
  // previous symbol.
  return (previous + 1) % kReelSymbolCount;
}

}  // namespace

int32_t GambleCostAfterNobility(int32_t cost, bool inClan, int32_t nobilityLevel) {
  if (!inClan) return cost;
  const int32_t level = std::max(nobilityLevel, 0);
  // The fraction is cut off, not rounded: a cost of 55 at level 3 gives 0.94 × 55 = 51.7, so 51.
  return static_cast<int32_t>(std::trunc((1.0 - 0.02 * level) * cost));
}

std::u16string GambleChanceText(float chance) {
  // Halves round up: 0.125 gives 12.5 + 0.5 = 13, shown as 13%.
  const auto percent = static_cast<int64_t>(std::floor(static_cast<double>(chance) * 100.0 + 0.5));
  return WidenString(Int64ToString(percent) + "%");
}

bool CanPayGamble(int32_t mode, int32_t cost, int64_t money, int32_t coins) {
  if (cost <= 0) return false;
  if (mode == kGamblePayCoin) return coins > 0;
  return money >= cost;
}

GamblePayment ResolveGamblePayment(const GamblePaymentFacts& facts) {
  GamblePayment payment;
  payment.moneySuffices = facts.cost <= facts.money;
  payment.mode = facts.mode == kGamblePayCoin ? kGamblePayCoin : kGamblePayMoney;
  // Missing coins are tested first, so with neither coins nor enough money the mode is money and
  // canPay ends up false. With cost 100, money 50 and 2 coins the mode becomes coin, and both
  // switches are disabled: money is short and coin is already chosen.
  if (facts.coins <= 0) {
    payment.mode = kGamblePayMoney;
  } else if (!payment.moneySuffices) {
    payment.mode = kGamblePayCoin;
  }
  payment.moneySwitchEnabled = payment.mode != kGamblePayMoney && payment.moneySuffices;
  payment.coinSwitchEnabled = payment.mode != kGamblePayCoin && facts.coins >= 1;
  const CheckBoxMarkup& markup = CheckBoxMarkups[1];
  for (int32_t i = 0; i < 2; ++i) {
    // The mode value doubles as the index of its switch, so exactly one caption shows the checked
    // markup.
    payment.switchCaptions[static_cast<size_t>(i)] = payment.mode == i ? markup.on : markup.off;
  }
  payment.canPay = CanPayGamble(payment.mode, facts.cost, facts.money, facts.coins);
  return payment;
}

std::u16string GambleCoinCaption(int32_t coins) {
  return WidenString(Int64ToString(coins) + "x\n#[^]#[@2]#{^35}#{gamblecoin16}");
}

std::u16string GambleCostCaption(int32_t mode, int32_t cost) {
  if (mode == kGamblePayCoin) return u"#{gamblecoin}";
  if (cost == 0) return {};
  return WidenString(Int64ToString(cost) + "#{ec}");
}

std::u16string ArtRankCaption(int32_t rank) {
  return FormatText(Localize(u"$hierarchy.Screen.Inventory.artrank"), {rank});
}

uint32_t GambleCostColor(bool moneySuffices) {
  return moneySuffices ? kGambleCostAffordable : kGambleCostTooHigh;
}

// The clamp reduces any rank change to one step before shifting it to 0..2: from rank 3 to 7 the
// difference 4 becomes 1, then outcome 2.
int32_t GambleOutcome(int32_t newRank, int32_t oldRank) { return std::clamp(newRank - oldRank, -1, 1) + 1; }

std::array<int32_t, 3> GambleReelSymbols(int32_t outcome, const std::function<uint32_t()>& draw) {
  // Drawn before the outcome is looked at, so a loss also uses up one draw and a same outcome uses
  // this one before its own three.
  const int32_t r = GambleDrawSymbol(draw);
  // A win must not show the loss symbol, so 2 is replaced by 0.
  const int32_t winning = r == kReelLossSymbol ? 0 : r;
  if (outcome <= kGambleWorse) return {kReelLossSymbol, kReelLossSymbol, kReelLossSymbol};
  if (outcome >= kGambleBetter) return {winning, winning, winning};
  std::array<int32_t, 3> symbols{};
  symbols[0] = GambleDrawSymbol(draw);
  // Only neighbours must differ, which already rules out three equal symbols; the first and third
  // may match.
  symbols[1] = GambleDrawOtherSymbol(draw, symbols[0]);
  symbols[2] = GambleDrawOtherSymbol(draw, symbols[1]);
  return symbols;
}

// Symbols 0 to 4 map to 4, 55, 106, 157 and 208, all within the 256 px strip.
int32_t ReelSymbolOffset(int32_t symbol) { return symbol * kReelSymbolPitch + kReelSymbolOffset; }

int64_t ReelStepPixels(int64_t elapsedMs) {
  if (elapsedMs <= 0) return 0;
  // Rounds down: a 16 ms frame gives 16 × 256 / 1500 = 2 px. ReelStepTime turns those 2 px back
  // into 11 ms, which leaves 5 ms to carry over.
  return elapsedMs * kReelStripLength / kGambleStopWindow;
}

int64_t ReelStepTime(int64_t pixels) {
  if (pixels <= 0) return 0;
  return pixels * kGambleStopWindow / kReelStripLength;
}

ReelStep StepReels(const ReelState& reels, int64_t step, int64_t now, int64_t deadline) {
  ReelStep result;
  result.reels = reels;
  result.deadline = deadline;
  // Strict comparison: with exactly 1500 ms left no reel may stop yet.
  const bool inStopWindow = now + kGambleStopWindow > deadline;
  bool earlierStopped = true;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t cur = reels.offsets[i];
    const int32_t stop = reels.stops[i];
    // A reel marked stopped rests only while every reel to its left has stopped too; otherwise it
    // turns on and its mark is cleared below.
    if (earlierStopped && reels.stopped[i]) continue;
    bool stopsHere = false;
    if (earlierStopped && inStopWindow && stop >= 0) {
      // Forward distance to the stop, kept in 0..255 across the wrap: from 250 to stop 4 it is
      // -246 + 256 = 10. A step of 12 stops there; a step of 10 lands on 4, and the next positive
      // step stops it at distance 0.
      const int64_t distance =
          ((static_cast<int64_t>(stop) - cur) % kReelStripLength + kReelStripLength) % kReelStripLength;
      stopsHere = distance < step;
    }
    if (stopsHere) {
      result.reels.offsets[i] = stop;
      result.reels.stopped[i] = true;
      result.stoppedNow[i] = true;
      continue;
    }
    const int64_t next = (static_cast<int64_t>(cur) + step) % kReelStripLength;
    result.reels.offsets[i] = static_cast<int32_t>(next < 0 ? next + kReelStripLength : next);
    result.reels.stopped[i] = false;
    // Set after this reel has moved, so the reels to its right cannot stop in the same step.
    earlierStopped = false;
  }
  result.allStopped = earlierStopped;
  // Taking the minimum means later calls with all reels at rest cannot push the end further away.
  if (result.allStopped) result.deadline = std::min(deadline, now + kGambleAfterLastStop);
  return result;
}

bool IsSpinSoundDue(int64_t now, int64_t lastSound) { return now - lastSound > kGambleSpinSoundGap; }

ArtRankGaugeGeometry ArtRankGauge(int32_t rank) {
  ArtRankGaugeGeometry geometry;
  // Height and texture offset add up to 95 for every rank: rank 10 gives 60 and 35.
  geometry.height = static_cast<float>(6 * rank);
  geometry.textureOffsetY = static_cast<float>(95 - 6 * rank);
  geometry.x = 57.0f;
  geometry.y = 187.0f;
  geometry.z = -1.0f;
  return geometry;
}

}  // namespace qlx
