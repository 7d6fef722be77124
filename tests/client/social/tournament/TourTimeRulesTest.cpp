/*
 * Checks the rules for choosing three of five match times: the toggles become a bit mask and a
 * count, the count decides the counter text and the OK state, and each slot's time is computed
 * from the tournament's start and round length.
 */
#include "client/social/tournament/TourTimeRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/Tournament.h"

namespace qlx::test::tour_time_rules_test {
namespace {

using Rules = qlx::TourTimeRules;

// Slot n sets bit n - 1, so slots 1, 3 and 4 give 1 + 4 + 8 = 13. Exactly three must be on: four
// or five are refused just like two.
TEST(TourTimeRules, MaskCounterAndOkFromTheToggles) {
  const struct {
    Rules::Toggles toggles;
    uint8_t mask;
    std::string counter;
    bool ok;
  } cases[] = {
      {{1, 0, 1, 1, 0}, 13, "#{!0xFF00FF00}3/3", true},  {{1, 1, 0, 0, 0}, 3, "#{!0xFFFF0000}2/3", false},
      {{0, 0, 0, 0, 0}, 0, "#{!0xFFFF0000}0/3", false},  {{0, 0, 1, 1, 1}, 28, "#{!0xFF00FF00}3/3", true},
      {{1, 1, 1, 1, 0}, 15, "#{!0xFFFF0000}4/3", false}, {{1, 1, 1, 1, 1}, 31, "#{!0xFFFF0000}5/3", false},
  };
  for (const auto& c : cases) {
    // The cast makes the trace print a number; a uint8_t would print as a character.
    SCOPED_TRACE(static_cast<int32_t>(c.mask));
    EXPECT_EQ(Rules::MaskOf(c.toggles), c.mask);
    const int32_t chosen = Rules::CountOn(c.toggles);
    EXPECT_EQ(WideToUtf8(Rules::CounterText(chosen)), c.counter);
    EXPECT_EQ(Rules::OkEnabled(chosen), c.ok);
  }
}

TEST(TourTimeRules, FiveTimesInTheMiddleOfEachFifthOfTheRound) {
  Tournament tournament;
  tournament.settings.startTime = static_cast<int64_t>(MakeFileTime(2026, 12, 20, 18, 0, 0));
  tournament.settings.roundHours = 24;
  // Round 1 starts a day later; the fifths of 24 hours are 4 h 48 min, their middles 2 h 24 min in.
  const char* expected[] = {"21/12/2026 20:24:00", "22/12/2026 01:12:00", "22/12/2026 06:00:00",
                            "22/12/2026 10:48:00", "22/12/2026 15:36:00"};
  // Slots count from 1 and the array from 0. Slot 5 is four fifths plus half a fifth, 21 h 36 min
  // after 18:00, which is 15:36 the next day.
  for (int32_t slot = 1; slot <= Rules::kSlotCount; ++slot)
    EXPECT_EQ(WideToUtf8(Rules::SlotTimeText(tournament, 1, slot)), expected[slot - 1]) << slot;
}

}  // namespace
}  // namespace qlx::test::tour_time_rules_test
