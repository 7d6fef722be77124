/*
 * Turns a pending clan action and plain facts about the viewer into chat command lines, then hands
 * them to a callback for sending. BuildClanCommand branches on the action number, cleans typed
 * text or checks the nick, and leaves the command empty when nothing may go out.
 * SendClanCommandLines relies on that empty command to send nothing.
 */
#include "client/social/clan/ClanCommandText.h"

#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/TextCommands.h"
#include "engine/core/phrases/PhraseFilter.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

namespace {

constexpr int32_t kClanCommandLastRole = 7;

std::u16string TrimClanBlanks(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return std::u16string();
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

// The line for a member action, or none (a bad nick is marked).
std::optional<std::u16string> ClanMemberLine(const ClanCommandInput& input, ClanCommandLines& lines) {
  if (!input.memberNick) return std::nullopt;
  const std::string& nick = *input.memberNick;
  if (!IsValidNick(nick)) {
    lines.badNick = true;
    return std::nullopt;
  }
  if (input.action == kClanActionRemove) return TextCommands::ClanJoinNone(nick);
  return TextCommands::ClanPermission(input.clanId, nick, input.action);
}

std::optional<std::u16string> ClanOwnerLine(const ClanCommandInput& input, ClanCommandLines& lines) {
  const bool rejoins = input.ownClanId == 0;
  // A viewer without a clan rejoins; one in this clan with a role other than 7 takes the lead. A
  // member of another clan gets no line.
  const bool takesLead = input.ownClanId == input.clanId && input.viewerRole != kClanCommandLastRole;
  if (!rejoins && !takesLead) return std::nullopt;
  if (!IsValidNick(input.ownNick)) {
    lines.badNick = true;
    return std::nullopt;
  }
  return rejoins ? TextCommands::ClanJoin(input.clanId, input.ownNick)
                 : TextCommands::ClanPermissionLeader(input.clanId, input.ownNick);
}

}  // namespace

std::u16string CleanClanText(std::u16string_view typed, int32_t limit, bool keepMarkup) {
  // The cut comes before markup removal, so removed markup still counts against the limit. A limit
  // of 0 or less gives an empty text.
  std::u16string text(typed.substr(0, static_cast<size_t>(limit > 0 ? limit : 0)));
  if (!keepMarkup) text = StripAllMarkup(text);
  return TrimClanBlanks(TextCommands::CleanFreeText(text));
}

ClanCommandLines BuildClanCommand(const ClanCommandInput& input) {
  ClanCommandLines lines;
  const int32_t action = input.action;
  if (action == kClanActionMessage || action == kClanActionSlogan) {
    const bool message = action == kClanActionMessage;
    const std::u16string text =
        CleanClanText(input.typed, message ? kClanMessageLimit : kClanSloganLimit, !message && input.isAdmin);
    if (ContainsProfanity(text)) {
      lines.profane = true;
      return lines;
    }
    if (message) {
      // An empty message is dropped, while an empty slogan still goes out as a command.
      if (text.empty()) return lines;
      lines.command = TextCommands::ClanMessage(input.clanId, text);
      lines.hidesMessageButton = !input.isAdmin && !input.isMember;
    } else {
      lines.command = TextCommands::ClanSlogan(input.clanId, text);
    }
  } else if (action == kClanActionOwner) {
    lines.command = ClanOwnerLine(input, lines);
  } else if (action >= 0 && action <= kClanActionRemove) {
    lines.command = ClanMemberLine(input, lines);
  }
  if (lines.command)
    lines.refresh = TextCommands::ClanInfo(input.clanId);
  else
    lines.hidesMessageButton = false;
  return lines;
}

bool SendClanCommandLines(const ClanCommandLines& lines, const ClanSay& say) {
  // The order matters: the refresh is not tried unless the command was accepted.
  if (!lines.command || !say || !say(*lines.command, true)) return false;
  if (lines.refresh) say(*lines.refresh, false);
  return true;
}

}  // namespace qlx
