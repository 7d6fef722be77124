#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qlx {

// The chat lines of the clan screen's member actions, over plain facts; no window, no network.

// The pending actions: give role 0..7, remove (8), the owner's return (100), the slogan (101) and a
// message to the clan (102).
inline constexpr int32_t kClanActionRemove = 8;
inline constexpr int32_t kClanActionOwner = 100;
inline constexpr int32_t kClanActionSlogan = 101;
inline constexpr int32_t kClanActionMessage = 102;
// The longest slogan and clan message the edit box takes, held again before sending.
inline constexpr int32_t kClanSloganLimit = 140;
inline constexpr int32_t kClanMessageLimit = 200;

// The questions of the member actions 0..8, each a format for the member's nick.
inline constexpr std::array<std::u16string_view, 9> ClanActionConfirmKeys = {
    u"$hierarchy.msg.clanstatus_set", u"$hierarchy.msg.clanstatus_set",  u"$hierarchy.msg.clanstatus_set",
    u"$hierarchy.msg.clanstatus_set", u"$hierarchy.msg.clanstatus_set",  u"$hierarchy.msg.clanstatus_set",
    u"$hierarchy.msg.clanstatus_set", u"$hierarchy.msg.clanleader_give", u"$hierarchy.msg.clan_ask_del"};

struct ClanCommandInput {
  int32_t action = -1;
  int16_t clanId = 0;
  // The signed-in player.
  std::string ownNick;
  int16_t ownClanId = 0;
  int32_t viewerRole = 0;
  bool isAdmin = false;
  bool isMember = false;
  // The selected member's nick, when one is selected.
  std::optional<std::string> memberNick;
  // What the input popup's edit box held.
  std::u16string typed;
};

struct ClanCommandLines {
  // None: nothing is sent, neither the command nor the refresh.
  std::optional<std::u16string> command;
  std::optional<std::u16string> refresh;
  // The text held a listed phrase: the refusal popup shows.
  bool profane = false;
  // A nick the command would carry is not a valid nick.
  bool badNick = false;
  // An outsider's message hides the message button once it was sent.
  bool hidesMessageButton = false;
};

// The typed text as it goes into a quoted command: at most `limit` characters; markup removed unless
// kept; without '"' and control characters; no blanks at either end.
std::u16string CleanClanText(std::u16string_view typed, int32_t limit, bool keepMarkup);

// The command and the refresh for the pending action.
ClanCommandLines BuildClanCommand(const ClanCommandInput& input);

// Sends the command with the flood check on and, only when that was accepted, the refresh with it off.
// `say` answers whether a line was accepted. True when the command was accepted.
using ClanSay = std::function<bool(const std::u16string& line, bool floodCheck)>;
bool SendClanCommandLines(const ClanCommandLines& lines, const ClanSay& say);

}  // namespace qlx
