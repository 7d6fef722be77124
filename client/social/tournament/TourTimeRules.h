#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qlx {

class Tournament;

// The rules of the tournament time screen: five time slots of a round, three to be chosen.
class TourTimeRules {
 public:
  static constexpr int32_t kSlotCount = 5;
  static constexpr int32_t kChoiceCount = 3;
  static constexpr uint32_t kOnColor = 0xFF00FF00;
  static constexpr uint32_t kOffColor = 0xFFFFFFFF;

  using Toggles = std::array<uint8_t, kSlotCount>;

  // Bit i - 1 for each slot i that is on.
  static uint8_t MaskOf(const Toggles& toggles);
  static int32_t CountOn(const Toggles& toggles);
  // Green "3/3" when three are chosen, else red "n/3".
  static std::u16string CounterText(int32_t chosen);
  static bool OkEnabled(int32_t chosen) { return chosen == kChoiceCount; }
  // The start of slot i (1..5) of the round, as date and time.
  static std::u16string SlotTimeText(const Tournament& tournament, int32_t round, int32_t slot);
};

}  // namespace qlx
