/*
 * Turns the slot toggles into a count, a coloured counter text and a bit mask, and formats a
 * slot's start time.
 */
#include "client/social/tournament/TourTimeRules.h"

#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/Tournament.h"

namespace qlx {

uint8_t TourTimeRules::MaskOf(const Toggles& toggles) {
  uint8_t mask = 0;
  for (size_t i = 0; i < toggles.size(); ++i) {
    // Slots 1, 3 and 5 switched on give 1 + 4 + 16 = 21.
    if (toggles[i] != 0) mask = static_cast<uint8_t>(mask | (1u << i));
  }
  return mask;
}

int32_t TourTimeRules::CountOn(const Toggles& toggles) {
  int32_t count = 0;
  for (uint8_t toggle : toggles) count += toggle != 0 ? 1 : 0;
  return count;
}

std::u16string TourTimeRules::CounterText(int32_t chosen) {
  // Both too few and too many choices are red: 4 chosen gives a red "4/3".
  const std::u16string color = chosen == kChoiceCount ? u"#{!0xFF00FF00}" : u"#{!0xFFFF0000}";
  return color + WidenString(std::to_string(chosen)) + u"/" + WidenString(std::to_string(kChoiceCount));
}

std::u16string TourTimeRules::SlotTimeText(const Tournament& tournament, int32_t round, int32_t slot) {
  // The slot goes in counted from 1, unlike the toggle index.
  const int64_t start = tournament.GetRoundStartTime(round, slot);
  return WidenString(FormatDateTime(static_cast<uint64_t>(start), false, false, 0));
}

}  // namespace qlx
