#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;

// The first and last set bit (1..5) among the mask's low five, 0 when none; true when there is one.
bool RoundMaskRange(uint8_t mask, uint8_t& first, uint8_t& last);

// The organiser's settings of a tournament.
struct TournamentSettings {
  static constexpr uint16_t kStateOpen = 0x0001;
  static constexpr uint16_t kStateStarted = 0x0002;
  static constexpr uint16_t kStateFinished = 0x0004;

  // The prize of one place: money, then the three values of the prize item.
  struct Prize {
    int32_t money = 0;  // 0..1000000
    int8_t artA = 0;    // 0..10
    int8_t artB = 0;    // 1..15
    int8_t artC = 0;    // 0..50
    bool operator==(const Prize&) const = default;
  };

  void Reset() { *this = TournamentSettings(); }
  // int64 id, uint16 state, uint16 areaId, int8 levelMin, levelMax, roundHours, int64 startTime, then per
  // place int32 money, int8 artA, artB, artC, int16 prizeStuff (41 bytes). False (this unchanged) on a
  // truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The same fields in the same order.
  void Write(const IntrusivePtr<BaseFile>& file) const;
  // Clamps every field into its range; an area that is not open for levelMin becomes area 1.
  void Validate();
  bool LevelInRange(int32_t level) const { return levelMin <= level && level <= levelMax; }
  // Exactly three of the low five bits.
  static bool IsValidRoundMask(uint8_t mask);

  bool operator==(const TournamentSettings&) const = default;

  int64_t id = 0;
  uint16_t state = 0;
  uint16_t areaId = 1;
  int8_t levelMin = 10;
  int8_t levelMax = 15;
  int8_t roundHours = 24;
  int64_t startTime = 0;  // file time
  std::array<Prize, 2> prizes{};
  // Per place, the competitor index of its holder; -1: none.
  std::array<int16_t, 2> prizeStuff{-1, -1};
};

}  // namespace qlx
