#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// Keys of the player record's counters, times and statistics; the index is the array index in the record
// and the position on the wire.
inline constexpr std::array<std::string_view, 6> PlayerCounterKeys = {
    "banned_count", "silenced_count", "tutorial_level", "autobattle_credit", "login_win", "login_mac"};

inline constexpr std::array<std::string_view, 8> PlayerTimeKeys = {
    "banned_till",      "silenced_till", "online_time",     "gamblecoin_time",
    "wardeserter_till", "created_time",  "clanchange_time", "delete_time"};

inline constexpr std::array<std::string_view, 13> PlayerStatKeys = {
    "stat_experience", "stat_unit_killed", "stat_unit_lost",  "stat_damage_taken", "stat_damage_given",
    "stat_game_won",   "stat_game_lost",   "stat_game_quit",  "stat_game_time_m",  "money",
    "money2",          "moneygained",      "referrence_count"};

// Country codes by the player's country index; entry 0 (two blanks) is no country.
extern const std::array<std::string_view, 249> CountryCodes;

// One rank stage: the decided games it needs and the win ratio it needs.
struct RankStageRow {
  int32_t games;
  float winRatio;
};

inline constexpr std::array<RankStageRow, 20> RankStageTable = {
    {{0, 0.0f},          {20, 0.0f},         {40, 0.33333334f},  {60, 0.44444445f},  {100, 0.5f},
     {120, 0.5263158f},  {150, 0.5555556f},  {200, 0.56497175f}, {250, 0.5714286f},  {300, 0.5882353f},
     {400, 0.5952381f},  {500, 0.6060606f},  {600, 0.61349696f}, {800, 0.625f},      {1000, 0.63694268f},
     {1500, 0.6451613f}, {2000, 0.6535948f}, {3000, 0.6666667f}, {5000, 0.6896552f}, {10000, 0.71428573f}}};

// The quit ratio each rank penalty needs.
inline constexpr std::array<float, 10> QuitPenaltyTable = {0.0f,  0.05f, 0.10f, 0.15f, 0.20f,
                                                           0.30f, 0.40f, 0.50f, 0.60f, 0.70f};

// Role icons by clan role; roles 4 to 6 have none.
inline constexpr std::array<std::u16string_view, 8> ClanRoleIcons = {
    u"#{clanfighter16}", u"#{clancoord16}", u"#{clanrecruiter16}", u"#{clandiplomat16}", u"", u"", u"",
    u"#{clanleader16}"};

// Names of a tag's location states.
inline constexpr std::array<std::string_view, 5> PlayerLocationStates = {"location", "combat", "shop",
                                                                         "trade", "offline"};

// Nick colours.
inline constexpr std::u16string_view kNickColorMale = u"#{!0xFFD9D9FB}";
inline constexpr std::u16string_view kNickColorMaleDimmed = u"#{!0xFF9393AA}";
inline constexpr std::u16string_view kNickColorFemale = u"#{!0xFFFBC3E3}";
inline constexpr std::u16string_view kNickColorFemaleDimmed = u"#{!0xFFB0889F}";
inline constexpr std::u16string_view kNickColorInvisible = u"#{!0xFFB464FF}";
inline constexpr std::u16string_view kNickColorPunished = u"#{!0xFFFF5500}";

}  // namespace qlx
