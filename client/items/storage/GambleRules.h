#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qlx {

// Payment modes of a gamble.
inline constexpr int32_t kGamblePayMoney = 0;
inline constexpr int32_t kGamblePayCoin = 1;
// Gamble coins are storage items of this prototype.
inline constexpr uint16_t kGambleCoinProtoId = 202;

// Timings of the slot machine, game-timer milliseconds.
inline constexpr int64_t kGambleSpinTimeout = 120000;
inline constexpr int64_t kGambleAnsweredRun = 4000;
inline constexpr int64_t kGambleStopWindow = 1500;
inline constexpr int64_t kGambleAfterLastStop = 200;
inline constexpr int64_t kGambleSpinSoundGap = 50;
inline constexpr int64_t kGambleBlinkPeriod = 200;

// The reel strip: five symbols 51 px apart from y = 4, one turn of 256 px per 1500 ms.
inline constexpr int32_t kReelSymbolCount = 5;
inline constexpr int32_t kReelSymbolPitch = 51;
inline constexpr int32_t kReelSymbolOffset = 4;
inline constexpr int32_t kReelStripLength = 256;
inline constexpr int32_t kReelNoStop = -1;
// The symbol a loss shows on every reel.
inline constexpr int32_t kReelLossSymbol = 2;

// Outcomes, also indices of the result sounds.
inline constexpr int32_t kGambleWorse = 0;
inline constexpr int32_t kGambleSame = 1;
inline constexpr int32_t kGambleBetter = 2;

// The cost after the clan's nobility discount of 2 % per level; mark levels (below 0) count as 0.
int32_t GambleCostAfterNobility(int32_t cost, bool inClan, int32_t nobilityLevel);

// floor(chance × 100 + 0.5) followed by "%".
std::u16string GambleChanceText(float chance);

// What the payment decision reads.
struct GamblePaymentFacts {
  int32_t cost = 0;
  int64_t money = 0;
  int32_t coins = 0;
  // The mode chosen before.
  int32_t mode = kGamblePayMoney;
};

// The payment as the page shows it.
struct GamblePayment {
  int32_t mode = kGamblePayMoney;
  bool moneySuffices = false;
  bool moneySwitchEnabled = false;
  bool coinSwitchEnabled = false;
  // Captions of "switch1" (money) and "switch2" (coin).
  std::array<std::u16string_view, 2> switchCaptions;
  bool canPay = false;
};

// Falls back to money without coins and to coins when the money does not suffice.
GamblePayment ResolveGamblePayment(const GamblePaymentFacts& facts);

// A cost of 0 is never payable: there is nothing to gamble.
bool CanPayGamble(int32_t mode, int32_t cost, int64_t money, int32_t coins);

// "<coins>x\n" and the coin icon markup.
std::u16string GambleCoinCaption(int32_t coins);
// Mode 0: the cost and the money icon (empty for 0); mode 1: the coin icon.
std::u16string GambleCostCaption(int32_t mode, int32_t cost);
uint32_t GambleCostColor(bool moneySuffices);
// The art slot item's rank under its name, naming the rank gauge beside the slot.
std::u16string ArtRankCaption(int32_t rank);

// 0 worse, 1 same, 2 better.
int32_t GambleOutcome(int32_t newRank, int32_t oldRank);

// The symbols of the three reels for an outcome, every draw from `draw`.
std::array<int32_t, 3> GambleReelSymbols(int32_t outcome, const std::function<uint32_t()>& draw);
// The texture offset y at which a symbol shows.
int32_t ReelSymbolOffset(int32_t symbol);

// Pixels the reels turn in `elapsedMs` (0 for a negative time).
int64_t ReelStepPixels(int64_t elapsedMs);
// The whole milliseconds that many pixels take; the rest carries over to the next step, so short frames
// keep the reels at full speed.
int64_t ReelStepTime(int64_t pixels);

// The reels before one spin step.
struct ReelState {
  std::array<int32_t, 3> offsets{};
  std::array<int32_t, 3> stops{kReelNoStop, kReelNoStop, kReelNoStop};
  std::array<bool, 3> stopped{};
};

// What one spin step did.
struct ReelStep {
  ReelState reels;
  // Reels that came to their stop in this step (each plays the stop sound once).
  std::array<bool, 3> stoppedNow{};
  bool allStopped = false;
  int64_t deadline = 0;
};

// Turns the reels by `step` pixels; a reel stops on its stop when the reels to its left stopped, the
// deadline is less than 1500 ms away and the stop passes under it, also across the wrap.
ReelStep StepReels(const ReelState& reels, int64_t step, int64_t now, int64_t deadline);

// More than 50 ms since the last spin sound.
bool IsSpinSoundDue(int64_t now, int64_t lastSound);

// Node properties of "artrankgauge" for a rank.
struct ArtRankGaugeGeometry {
  float height = 0.0f;
  float textureOffsetY = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};
ArtRankGaugeGeometry ArtRankGauge(int32_t rank);

}  // namespace qlx
