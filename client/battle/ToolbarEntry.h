#pragma once

#include <cstdint>

namespace qlx {

// What one toolbar button does; {0, 0, -1} is an empty entry.
struct ToolbarEntry {
  // -1 item button, 0 kamikaze, 1 trap pick-up, 2 clan bonus panel.
  static constexpr int32_t kItem = -1;
  static constexpr int32_t kKamikaze = 0;
  static constexpr int32_t kTrapPickUp = 1;
  static constexpr int32_t kClanBonus = 2;

  uint16_t protoId = 0;
  // A medikit whose unit stands next to a live unit of its own team: the click aims at another unit.
  uint8_t nearAlly = 0;
  int32_t kind = kItem;

  bool operator==(const ToolbarEntry&) const = default;
};

}  // namespace qlx
