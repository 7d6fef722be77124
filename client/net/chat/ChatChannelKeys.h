#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// The channel keys by kind; every module that sends or files chat uses this one table.
inline constexpr std::array<std::string_view, 8> ChatChannelKeys = {"$bc", "$bt", "",    "$t",
                                                                    "$m",  "$c",  "$sc", "$sd"};

// Channel kinds: the index in ChatChannelKeys, or kChatPrivate for any other key (a partner's nick).
inline constexpr int32_t kChatBattleAll = 0;
inline constexpr int32_t kChatBattleTeam = 1;
inline constexpr int32_t kChatLocation = 2;
inline constexpr int32_t kChatTrade = 3;
inline constexpr int32_t kChatModerators = 4;
inline constexpr int32_t kChatClan = 5;
inline constexpr int32_t kChatSelected = 6;
inline constexpr int32_t kChatActive = 7;
inline constexpr int32_t kChatPrivate = 9;

// The key of a private line that has no partner; SendSay refuses it with the "no one to reply" notice.
inline constexpr std::string_view kNoPartnerKey = "?";

// The kind of a key, compared lower-cased (A–Z only).
int32_t GetChannelKind(std::string_view key);

}  // namespace qlx
