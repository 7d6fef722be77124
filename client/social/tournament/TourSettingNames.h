#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// The rows of the tournament settings screen, by row.
inline constexpr std::array<std::string_view, 12> TourSettingNames = {
    "tour_level",        "tour_location",      "tour_useart", "tour_useimpl",
    "tour_useclanbonus", "tour_locked",        "tour_ticket", "tour_memberonly",
    "tour_starttime",    "tour_roundduration", "tour_prize1", "tour_prize2"};

// The option bit each of rows 2 to 7 toggles, by row; 0 for the other rows.
inline constexpr std::array<uint16_t, 12> TourOptionBits = {0,    0,    0x100, 0x80, 0x200, 0x10,
                                                            0x20, 0x40, 0,     0,    0,     0};

}  // namespace qlx
