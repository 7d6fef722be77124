#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class LocationArea;
struct TournamentSettings;

// The rules of the tournament settings screen over a settings copy; the screen shows what they give.
class TourSettingsRules {
 public:
  static constexpr int32_t kRowLevel = 0;
  static constexpr int32_t kRowLocation = 1;
  static constexpr int32_t kRowStartTime = 8;
  static constexpr int32_t kRowDuration = 9;
  static constexpr int32_t kRowPrize1 = 10;
  static constexpr int32_t kRowPrize2 = 11;
  static constexpr int32_t kRowCount = 12;
  static constexpr int64_t kHourTicks = 36'000'000'000;

  // A decrement or increment button of a row: k counts from 0.
  struct Button {
    int32_t row = 0;
    int32_t k = 0;
    bool up = false;
    bool operator==(const Button&) const = default;
  };

  // The start day and hour the row 8 buttons edit.
  struct StartClock {
    int64_t baseDate = 0;   // midnight of the start day
    int32_t dayOffset = 0;  // 0..30
    int32_t hour = 0;       // 0..23
    bool operator==(const StartClock&) const = default;
  };

  // Which actions the screen offers.
  struct Actions {
    bool create = false;
    bool finish = false;
    bool setPrizes = false;
    bool operator==(const Actions&) const = default;
  };

  // "decbutton<k>"/"incbutton<k>" of a row (k from 1): (10 row + k - 1) * 10, plus 1 when up.
  static int64_t EncodeTag(int32_t row, int32_t k, bool up);
  static Button DecodeTag(int64_t tag);

  // Whether a row's buttons show: every row while creating, else only the prize rows.
  static bool RowEditable(bool creating, int32_t row);
  static Actions ActionStates(bool creating, uint16_t state);

  // The start day and hour from the copy's start time and the local time now: a start not later than an
  // hour from now moves to now + 1 hour. A start time of 0 becomes the base date.
  static StartClock MakeStartClock(TournamentSettings& settings, int64_t nowLocal);

  // The ids of the areas, without 0, ordered and without repeats.
  static std::vector<uint16_t> AreaMap(const std::vector<IntrusivePtr<LocationArea>>& areas);
  // One step over the area map, in int32 and clamped to its smallest and largest id, until an id of the
  // map; an empty map keeps the location.
  static uint16_t StepLocation(uint16_t location, int32_t delta, const std::vector<uint16_t>& areaMap);

  // The effect of one button on the copy (not yet validated); shift: the money step is 10000.
  static void Apply(TournamentSettings& settings, StartClock& clock, const std::vector<uint16_t>& areaMap,
                    const Button& button, bool shift);

  // The twelve value texts of a validated copy; open: the areas open for its minimum level.
  static std::array<std::u16string, kRowCount> ValueTexts(
      const TournamentSettings& settings, const std::vector<IntrusivePtr<LocationArea>>& open);
  // Money "#{ec}", " + ", the art text; "#{!0xFFFF0000}<undefined>" when empty.
  static std::u16string PrizeText(int32_t money, int32_t artA, int32_t artB, int32_t artC);
};

}  // namespace qlx
