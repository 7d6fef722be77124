#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qlx {

// The keys of the three flag groups of the per-nickname settings; a key's index is its flag's index.
inline constexpr std::array<const char*, 7> kIgnoreFlagKeys = {
    "ignore_message_common", "ignore_message_private", "ignore_message_team", "ignore_gamecreate",
    "ignore_gamejoin",       "ignore_request",         "ignore_playerlist"};
inline constexpr std::array<const char*, 4> kFriendNotificationKeys = {
    "notify_friend_onlinestatus", "notify_friend_changelocation", "notify_friend_combatstatus",
    "notify_friend_levelup"};
inline constexpr std::array<const char*, 10> kScreenDescriptionKeys = {
    "screen_description_welcome",    "screen_description_storage",     "screen_description_trade",
    "screen_description_stats",      "screen_description_lp_gamelist", "screen_description_lp_newgame",
    "screen_description_lp_units",   "screen_description_lp_clan",     "screen_description_lp_rank",
    "screen_description_lp_location"};

// Checked lookups of the keys by flag index: "" outside the group.
template <size_t N>
constexpr const char* FlagKeyOf(const std::array<const char*, N>& keys, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < N ? keys[static_cast<size_t>(index)] : "";
}
constexpr const char* IgnoreFlagKey(int32_t index) { return FlagKeyOf(kIgnoreFlagKeys, index); }
constexpr const char* FriendNotificationKey(int32_t index) {
  return FlagKeyOf(kFriendNotificationKeys, index);
}
constexpr const char* ScreenDescriptionKey(int32_t index) { return FlagKeyOf(kScreenDescriptionKeys, index); }

// The settings block of one nickname: the new-game form's defaults, the switches and the flag groups.
struct UserConfigSettings {
  std::string gameTitle = "new game";  // UTF-8
  int32_t gameType = 1;
  int16_t timeout = 120;  // 40 to 120
  int8_t levelMin = 1;    // 1 to 50
  int8_t levelMax = 50;   // 1 to 50
  bool fastUnitMovement = true;
  bool notifyNewGame = true;
  bool showMarkFlag = true;
  std::array<bool, kIgnoreFlagKeys.size()> ignoreFlags{true, true, true, true, true, true, true};
  std::array<bool, kFriendNotificationKeys.size()> friendNotifications{true, true, true, true};
  std::array<bool, kScreenDescriptionKeys.size()> screenDescriptions{};
};

}  // namespace qlx
