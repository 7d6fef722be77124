/*
 * Builds the command lines that the client passes on as chat text, each beginning with a slash and
 * its command word. Builders that take a nick go through IsValidNick and widen it; free text goes
 * through CleanFreeText, so that it cannot end a quoted argument early. Where an argument can be
 * refused the result is optional, and a caller has to test it before sending. The builders keep no
 * state and can be called in any order.
 */
#include "client/net/chat/TextCommands.h"

#include <algorithm>

#include "client/net/chat/IsValidNick.h"
#include "engine/core/phrases/PhraseFilter.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/MarketFilter.h"

namespace qlx {

namespace {

constexpr int32_t kLeaderRank = 7;
constexpr int32_t kMaxDebugPay = 99999;

using Line = TextCommands::Line;

// "<format>" filled with the nick, widened byte by byte; none for a nick IsValidNick refuses.
Line WithNick(std::u16string_view format, std::string_view nick) {
  if (!IsValidNick(nick)) return std::nullopt;
  return FormatText(format, {WidenString(nick)});
}

// A text of blanks alone gives the empty string, which ClanMessage then refuses. For "  hi " the
// first letter is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters are kept. Tabs are not
// trimmed here, but CleanFreeText has already removed them.
std::u16string TrimBlanks(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return std::u16string();
  return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

}  // namespace

std::u16string TextCommands::CleanFreeText(std::u16string_view text) {
  std::u16string clean;
  // The characters are unsigned 16-bit units, so letters beyond Latin and surrogate pairs pass.
  // Blanks pass too, since the comparison includes them.
  std::copy_if(text.begin(), text.end(), std::back_inserter(clean),
               [](char16_t c) { return c >= u' ' && c != u'"'; });
  return clean;
}

Line TextCommands::Whois(std::string_view nick) { return WithNick(u"/whois %s", nick); }

Line TextCommands::ClanInfo(int32_t clanId) {
  // Clan 0 stands for no clan, as in ClanJoinNone, so there is nothing to ask about.
  if (clanId == 0) return std::nullopt;
  return FormatText(u"/claninfo %d", {clanId});
}

std::u16string TextCommands::AutoCombat(bool on) { return on ? u"/autocombat 1" : u"/autocombat 0"; }

// The 64-bit arguments of these builders take %I64d and the 32-bit ones %d; the placeholder has to
// change along with the type of a parameter.
std::u16string TextCommands::EnterGame(int64_t gameId) { return FormatText(u"/entergame %I64d", {gameId}); }

std::u16string TextCommands::BlockpostRegister(int32_t outpost, int32_t clanId) {
  return FormatText(u"/blockpost %d register %d", {outpost, clanId});
}

Line TextCommands::BlockpostHelper(int32_t outpost, std::string_view ownNick, int64_t tag) {
  if (!IsValidNick(ownNick)) return std::nullopt;
  return FormatText(u"/blockpost %d helper %s %I64d", {outpost, WidenString(ownNick), tag});
}

Line TextCommands::ClanMessage(int32_t clanId, std::u16string_view message) {
  // Trimming comes last because cleaning can bring blanks to the edge: a quote followed by " hi"
  // becomes " hi" and then "hi". The phrase filter therefore sees the very text that is sent.
  const std::u16string text = TrimBlanks(CleanFreeText(StripAllMarkup(message)));
  if (text.empty() || ContainsProfanity(text)) return std::nullopt;
  // The filter has to run here, because SendSay does not check the text of commands for abuse.
  return FormatText(u"/clanmessage %d \"%s\"", {clanId, text});
}

std::u16string TextCommands::ClanUpgradeEnlarge(int32_t clanId) {
  return FormatText(u"/clanupgrade %d enlarge 1", {clanId});
}

std::u16string TextCommands::ClanUpgradePower(int32_t clanId, int32_t power) {
  return FormatText(u"/clanupgrade %d power %d", {clanId, power});
}

std::u16string TextCommands::Tutorial(bool start) { return start ? u"/tutorial 1" : u"/tutorial 0"; }

std::u16string TextCommands::Tournament() { return u"/tournament"; }

Line TextCommands::JoinTournament(std::string_view ownNick) {
  return WithNick(u"/jointournament %s", ownNick);
}

// Unlike ClanMessage this neither trims nor filters and has no refusal: an empty slogan gives a
// pair of quotes with nothing between them.
std::u16string TextCommands::ClanSlogan(int32_t clanId, std::u16string_view slogan) {
  return FormatText(u"/clanslogan %d \"%s\"", {clanId, CleanFreeText(slogan)});
}

Line TextCommands::ClanJoin(int32_t clanId, std::string_view nick) {
  if (!IsValidNick(nick)) return std::nullopt;
  return FormatText(u"/clanjoin %d %s", {clanId, WidenString(nick)});
}

// Clan number 0 in the place of a clan takes the nick out of any clan.
Line TextCommands::ClanJoinNone(std::string_view nick) { return WithNick(u"/clanjoin 0 %s", nick); }

Line TextCommands::ClanPermission(int32_t clanId, std::string_view nick, int32_t rank) {
  if (!IsValidNick(nick)) return std::nullopt;
  return FormatText(u"/clanpermission %d %s %d", {clanId, WidenString(nick), rank});
}

// Goes through ClanPermission, so a refused nick yields none here as well.
Line TextCommands::ClanPermissionLeader(int32_t clanId, std::string_view nick) {
  return ClanPermission(clanId, nick, kLeaderRank);
}

std::u16string TextCommands::ClanDiplomacy(int32_t otherClanId, int32_t relation) {
  return FormatText(u"/clandiplomacy %d %d", {otherClanId, relation});
}

Line TextCommands::Friend(std::string_view nick, bool add) {
  return WithNick(add ? u"/friend %s 1" : u"/friend %s 0", nick);
}

Line TextCommands::Ignore(std::string_view nick, bool add) {
  return WithNick(add ? u"/ignore %s 1" : u"/ignore %s 0", nick);
}

Line TextCommands::GiveMoney(std::string_view nick) { return WithNick(u"/givemoney %s", nick); }

Line TextCommands::Attack(std::string_view nick, int64_t id) {
  if (!IsValidNick(nick)) return std::nullopt;
  return FormatText(u"/attack %s %I64d", {WidenString(nick), id});
}

Line TextCommands::AttackOwn(std::string_view ownNick) { return WithNick(u"/attack %s", ownNick); }

// An empty message is allowed and is sent as an empty quoted argument; a bad nick alone makes the
// builder refuse.
Line TextCommands::SetInfoMessage(std::string_view nick, std::u16string_view message) {
  if (!IsValidNick(nick)) return std::nullopt;
  return FormatText(u"/setinfomsg %s \"%s\"", {WidenString(nick), CleanFreeText(message)});
}

// The name is not quoted, so it has to stay the last argument: blanks inside it then run on to the
// end of the line. An empty name leaves a trailing blank, which SendSay keeps for text commands.
Line TextCommands::RenameUnit(std::string_view nick, int32_t unit, std::u16string_view name) {
  if (!IsValidNick(nick)) return std::nullopt;
  return FormatText(u"/renameunit %s %d %s", {WidenString(nick), unit, CleanFreeText(name)});
}

std::u16string TextCommands::AwardsVisible(bool show) {
  return show ? u"/awardsvisible 1" : u"/awardsvisible 0";
}

std::u16string TextCommands::StatsVisible(bool show) {
  return show ? u"/statsvisible 1" : u"/statsvisible 0";
}

Line TextCommands::DropQuitStat(std::string_view nick) { return WithNick(u"/dropquitstat %s", nick); }

Line TextCommands::DamageInfo(std::string_view nick) { return WithNick(u"/damageinfo %s", nick); }

Line TextCommands::PayDisable(std::string_view nick) { return WithNick(u"/paydisable setstatus %s", nick); }

Line TextCommands::Trace(std::string_view nick) { return WithNick(u"/trace %s", nick); }

Line TextCommands::Watch(std::string_view nick) { return WithNick(u"/watch %s", nick); }

// The seven numbers go out in array order, so the caller's layout of the array is the layout of
// the command.
std::u16string TextCommands::MarketShow(const std::array<int32_t, 7>& f) {
  return FormatText(u"/market show %d %d %d %d %d %d %d", {f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
}

// Sends the same seven numbers as MarketShow, six of them fixed and the page as the seventh,
// followed by the password. An empty password is refused, since the line would otherwise be a
// plain listing.
Line TextCommands::MarketSearch(int32_t page, std::u16string_view password) {
  const std::u16string clean = CleanFreeText(password);
  if (clean.empty() || !IsValidMarketPassword(clean)) return std::nullopt;
  return FormatText(u"/market show 65535 1 50 1 15 0 %d %s", {page, clean});
}

std::u16string TextCommands::MarketBuy(int64_t lot) { return FormatText(u"/market buy %I64d", {lot}); }

std::u16string TextCommands::MarketPay(int64_t lot) { return FormatText(u"/market pay %I64d", {lot}); }

std::u16string TextCommands::MarketGet(int64_t lot) { return FormatText(u"/market get %I64d", {lot}); }

std::u16string TextCommands::MarketReject(int64_t lot) { return FormatText(u"/market reject %I64d", {lot}); }

std::u16string TextCommands::MarketOffer(int64_t lot, int32_t price) {
  return FormatText(u"/market offer %I64d %d", {lot, price});
}

Line TextCommands::MarketPut(int64_t item, int32_t price, int32_t auction, std::u16string_view password) {
  // The check runs on the cleaned password, which is also the one sent. An empty password is left
  // to IsValidMarketPassword, as a lot may go without one.
  const std::u16string clean = CleanFreeText(password);
  if (!IsValidMarketPassword(clean)) return std::nullopt;
  return FormatText(u"/market put %I64d %d %d %s", {item, price, auction, clean});
}

Line TextCommands::MarketDebugPay(int64_t lot, int32_t amount) {
  // Both ends are included: 1 and 99999 pass, 0 and 100000 are refused.
  if (amount < 1 || amount > kMaxDebugPay) return std::nullopt;
  return FormatText(u"/market debugpay %I64d %d", {lot, amount});
}

// Presence decides, not the value: action 5 with number 0 gives "/tournament 5 0", and without a
// number "/tournament 5".
std::u16string TextCommands::TournamentAction(int32_t action, std::optional<int64_t> number) {
  if (!number) return FormatText(u"/tournament %d", {action});
  return FormatText(u"/tournament %d %I64d", {action, *number});
}

// The size of the array picks the overload, and with it the leading 1 or 2 of the command.
std::u16string TextCommands::TournamentSettings(const std::array<int32_t, 5>& v, int64_t last) {
  return FormatText(u"/tournament 1 %d %d %d %d %d %I64d", {v[0], v[1], v[2], v[3], v[4], last});
}

std::u16string TextCommands::TournamentSettings(const std::array<int32_t, 8>& v) {
  return FormatText(u"/tournament 2 %d %d %d %d %d %d %d %d",
                    {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
}

std::u16string TextCommands::DropSkill(std::u16string_view name, int32_t skill) {
  return FormatText(u"/dropskill %s %d", {CleanFreeText(name), skill});
}

std::u16string TextCommands::GambleArt(int64_t item, int32_t number) {
  return FormatText(u"/gambleart %I64d %d", {item, number});
}

}  // namespace qlx
