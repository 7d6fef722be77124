#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qlx {

// The lobby's nine tabs by index: 0 tutorial, 1 game list, 2 new game, 3 outpost, 4 units, 5 clan,
// 6 tournament, 7 ratings, 8 location map.
inline constexpr int32_t kLobbyTabCount = 9;
inline constexpr int32_t kLobbyTabGameList = 1;
inline constexpr int32_t kLobbyTabNewGame = 2;
inline constexpr int32_t kLobbyTabOutpost = 3;
inline constexpr int32_t kLobbyTabUnits = 4;
inline constexpr int32_t kLobbyTabClan = 5;
inline constexpr int32_t kLobbyTabRatings = 7;
inline constexpr int32_t kLobbyTabLocation = 8;

inline constexpr std::array<std::string_view, kLobbyTabCount> LobbyTabPageNames = {
    "tutorialpage", "gamelistpage",   "newgamepage", "blockpostpage", "unitspage",
    "clanpage",     "tournamentpage", "ratingpage",  "locationpage"};
inline constexpr std::array<std::string_view, kLobbyTabCount> LobbyTabButtonNames = {
    "tutorialbutton", "findgamebutton",   "creategamebutton", "blockpostbutton", "unitsbutton",
    "clanbutton",     "tournamentbutton", "ratingbutton",     "locationbutton"};
inline constexpr std::array<std::u16string_view, kLobbyTabCount> LobbyTabCaptionKeys = {
    u"$hierarchy.Screen.Main.Tutorial",   u"$hierarchy.Screen.Main.JoinGame",
    u"$hierarchy.Screen.Main.CreateGame", u"$hierarchy.Screen.Main.Outpost",
    u"$hierarchy.Screen.Main.Units",      u"$hierarchy.Screen.Main.Clan",
    u"$hierarchy.Screen.Main.Tournament", u"$hierarchy.Screen.Main.ClanList",
    u"$hierarchy.Screen.Main.Location"};
// The icons the tabs start with (the clan tab's is rewritten with the player's clan).
inline constexpr std::array<std::u16string_view, kLobbyTabCount> LobbyTabDefaultIcons = {
    u"#{btn_info}", u"#{btn_find}",     u"#{btn_attack}", u"#{clanwar}", u"#{btn_squad}",
    u"#{shield}",   u"#{tournament32}", u"#{btn_sort}",   u"#{btn_map}"};

// The player-list filter buttons: 0 everyone in the area, 1 friends, 2 ignored, 3 clan.
inline constexpr int32_t kPlayerListCount = 4;
inline constexpr std::array<std::string_view, kPlayerListCount> PlayerListTabNames = {
    "playerlistall", "playerlistfriend", "playerlistignore", "playerlistclan"};

// Rank tables: kind 0 clans (six sub-types), kind 1 players (five); the captions and icons hold the
// eleven rows in that order and end with an empty entry.
inline constexpr int32_t kRankKindCount = 2;
inline constexpr int32_t kRankSubTypeCount = 6;
inline constexpr std::array<int32_t, kRankKindCount> RankGridCounts = {6, 5};
inline constexpr std::array<std::u16string_view, 12> RankTypeCaptionKeys = {
    u"$hierarchy.Screen.Main.rank_clansbyrank",       u"$hierarchy.Screen.Main.rank_clansbygrow",
    u"$hierarchy.Screen.Main.rank_clansbywar",        u"$hierarchy.Screen.Main.rank_clansbypaid",
    u"$hierarchy.Screen.Main.rank_clansbyoutpost",    u"$hierarchy.Screen.Main.rank_clansbytournament",
    u"$hierarchy.Screen.Main.rank_playersbygrowprev", u"$hierarchy.Screen.Main.rank_playersbygrow",
    u"$hierarchy.Screen.Main.rank_playersbyexp",      u"$hierarchy.Screen.Main.rank_playersbyrank",
    u"$hierarchy.Screen.Main.rank_playersbyref",      u""};
inline constexpr std::array<std::u16string_view, 12> RankTypeIcons = {
    u"#{top_fame}", u"#{top_pipe1}",    u"#{top_war1}",  u"#{clanaward621s}",
    u"#{clanwar}",  u"#{tournament32}", u"#{top_pipe1}", u"#{top_pipe2}",
    u"#{top_exp}",  u"#{top_rank}",     u"#{top_promo}", u""};

// The game types of the new-game page.
inline constexpr int32_t kGameTypeCount = 4;

// The screen the lobby closes when it is switched to.
inline constexpr std::string_view kPreGameScreenName = "PreGameScreen";

}  // namespace qlx
