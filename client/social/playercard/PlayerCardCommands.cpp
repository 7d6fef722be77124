/*
 * Turns the card's button tags, nicks and typed text into confirmation questions, chat lines and
 * cleaned text. It keeps no state and sends nothing: the caller shows the question from AskText
 * and, after a yes, sends the line from RequestLine for the same tag. Typed text passes a cleaner
 * first, and a unit name then goes through IsAcceptedUnitName before a line is built from it.
 */
#include "client/social/playercard/PlayerCardCommands.h"

#include <algorithm>

#include "client/net/chat/TextCommands.h"
#include "engine/core/phrases/PhraseFilter.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/PercentEncode.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

// Indexed by request tag, so entry n has to ask about the command RequestLine builds for case n; a
// key inserted in the middle would put later questions in front of the wrong commands.
const std::array<const char16_t*, PlayerCardCommands::kRequestCount> PlayerRequestAskKeys = {
    u"$hierarchy.msg.friendlist_ask_add", u"$hierarchy.msg.friendlist_ask_del",
    u"$hierarchy.msg.ignorelist_ask_add", u"$hierarchy.msg.ignorelist_ask_del",
    u"$hierarchy.msg.clan_ask_add",       u"$hierarchy.msg.clan_ask_del",
    u"$hierarchy.msg.clan_ask_leave",     u"$hierarchy.msg.clanleader_give",
    u"$hierarchy.msg.givemoney_ask"};

const char AllowedNameChars[] = "qwertyuiopasdfghjklzxcvbnm_QWERTYUIOPASDFGHJKLZXCVBNM1234567890-";

namespace {

// A text of blanks alone returns early, since substr at npos would throw. For "  hi " first is 2
// and last is 3, which keeps two characters.
std::u16string TrimCardBlanks(std::u16string text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  const size_t last = text.find_last_not_of(u' ');
  return text.substr(first, last - first + 1);
}

// Markup goes before the word check, so a tag inside a word cannot split it there. abusive is
// assigned on each call, so the caller's old value does not matter.
std::u16string CleanCardText(std::u16string_view text, bool admin, bool& abusive) {
  std::u16string clean = admin ? std::u16string(text) : StripAllMarkup(text);
  abusive = ContainsProfanity(clean);
  if (abusive) return {};
  return TextCommands::CleanFreeText(clean);
}

// rest is the address after the scheme. The host must end there or meet '/' or ':', so
// "localhost:8080" passes and "localhosted" does not.
bool IsCardLoopbackHost(std::string_view rest) {
  for (const std::string_view host : {"127.0.0.1", "localhost"}) {
    if (rest.substr(0, host.size()) != host) continue;
    if (rest.size() == host.size() || rest[host.size()] == '/' || rest[host.size()] == ':') return true;
  }
  return false;
}

}  // namespace

std::u16string PlayerCardCommands::AskKey(int32_t tag) {
  if (tag < 0 || tag >= kRequestCount) return {};
  return PlayerRequestAskKeys[static_cast<size_t>(tag)];
}

std::u16string PlayerCardCommands::AskText(int32_t tag, std::string_view nick, bool atWar) {
  const std::u16string key = AskKey(tag);
  if (key.empty()) return {};
  if (tag == kLeaveTag) {
    std::u16string text = Localize(key);
    if (atWar) text += Localize(u"$hierarchy.clan.ask_deserter");
    return text;
  }
  return FormatText(Localize(key), {WidenString(nick)});
}

PlayerCardCommands::Line PlayerCardCommands::RequestLine(int32_t tag, std::string_view nick,
                                                         int16_t viewerClan, int16_t shownClan) {
  switch (tag) {
    case 0:
    case 1:
      return TextCommands::Friend(nick, tag == 0);
    case 2:
    case 3:
      return TextCommands::Ignore(nick, tag == 2);
    case 4:
      return TextCommands::ClanJoin(viewerClan, nick);
    // Dismissing a member and leaving the clan send the same line; only the nick differs, being
    // the viewer's own when leaving.
    case 5:
    case 6:
      return TextCommands::ClanJoinNone(nick);
    case 7:
      return TextCommands::ClanPermissionLeader(shownClan, nick);
    case 8:
      return TextCommands::GiveMoney(nick);
    default:
      return std::nullopt;
  }
}

PlayerCardCommands::Line PlayerCardCommands::AdminLine(int32_t index, std::string_view nick) {
  switch (index) {
    case 0:
      return TextCommands::Trace(nick);
    case 1:
      return TextCommands::Watch(nick);
    case 2:
      return TextCommands::DamageInfo(nick);
    case 3:
      return TextCommands::PayDisable(nick);
    default:
      return std::nullopt;
  }
}

std::u16string PlayerCardCommands::CleanInfoMessage(std::u16string_view text, bool admin, bool& abusive) {
  return TrimCardBlanks(CleanCardText(text, admin, abusive));
}

// Outer blanks stay in, and IsAcceptedUnitName then refuses the name, as a blank is not among its
// characters.
std::u16string PlayerCardCommands::CleanUnitName(std::u16string_view text, bool admin, bool& abusive) {
  return CleanCardText(text, admin, abusive);
}

bool PlayerCardCommands::IsAcceptedUnitName(std::u16string_view name,
                                            const std::array<std::string, 3>& unitNames) {
  if (name.empty()) return false;
  // Each character itself must be allowed: a wide character whose low byte is allowed is not.
  const std::string_view allowed(AllowedNameChars);
  if (!std::all_of(name.begin(), name.end(), [&](char16_t c) {
        return c < 0x80 && allowed.find(static_cast<char>(c)) != std::string_view::npos;
      }))
    return false;
  // Only ASCII gets this far, so narrowing loses nothing. All three names count, the renamed
  // unit's own too: "bob" is refused while a unit is called "Bob".
  const std::string narrow = NarrowString(name);
  const std::string upper = ToUpper(narrow);
  return std::none_of(unitNames.begin(), unitNames.end(),
                      [&](const std::string& unitName) { return ToUpper(unitName) == upper; });
}

int32_t PlayerCardCommands::ClampUnitIndex(int32_t tag) { return std::clamp(tag, 0, 2); }

std::optional<std::string> PlayerCardCommands::AccountPageAddress(std::string_view page,
                                                                  std::string_view nick,
                                                                  std::string_view ip) {
  constexpr std::string_view kHttps = "https://";
  constexpr std::string_view kHttp = "http://";
  const bool secure = page.substr(0, kHttps.size()) == kHttps && page.size() > kHttps.size();
  const bool loopback =
      page.substr(0, kHttp.size()) == kHttp && IsCardLoopbackHost(page.substr(kHttp.size()));
  if (!secure && !loopback) return std::nullopt;
  // Encoding keeps a '&' in the nick from starting another parameter. The '?' is added as it is,
  // so page must not bring a query of its own.
  return std::string(page) + "?login=" + PercentEncode(nick) + "&currentip=" + PercentEncode(ip);
}

}  // namespace qlx
