#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qlx {

// The text commands the client sends through SendSay, one builder per command. Nicks must pass
// IsValidNick and are widened byte by byte; free text loses every '"' and every character below 32;
// numbers are always formatted. A builder answers none when it refuses an argument.
class TextCommands {
 public:
  using Line = std::optional<std::u16string>;

  static Line Whois(std::string_view nick);
  // None for clan 0.
  static Line ClanInfo(int32_t clanId);
  static std::u16string AutoCombat(bool on);
  static std::u16string EnterGame(int64_t gameId);
  static std::u16string BlockpostRegister(int32_t outpost, int32_t clanId);
  static Line BlockpostHelper(int32_t outpost, std::string_view ownNick, int64_t tag);
  // The message without markup and outer blanks; none when empty or refused by the phrase filter.
  static Line ClanMessage(int32_t clanId, std::u16string_view message);
  static std::u16string ClanUpgradeEnlarge(int32_t clanId);
  static std::u16string ClanUpgradePower(int32_t clanId, int32_t power);
  static std::u16string Tutorial(bool start);
  static std::u16string Tournament();
  static Line JoinTournament(std::string_view ownNick);
  static std::u16string ClanSlogan(int32_t clanId, std::u16string_view slogan);
  static Line ClanJoin(int32_t clanId, std::string_view nick);
  // "/clanjoin 0 <nick>".
  static Line ClanJoinNone(std::string_view nick);
  static Line ClanPermission(int32_t clanId, std::string_view nick, int32_t rank);
  // "/clanpermission <clan> <nick> 7".
  static Line ClanPermissionLeader(int32_t clanId, std::string_view nick);
  static std::u16string ClanDiplomacy(int32_t otherClanId, int32_t relation);
  static Line Friend(std::string_view nick, bool add);
  static Line Ignore(std::string_view nick, bool add);
  static Line GiveMoney(std::string_view nick);
  static Line Attack(std::string_view nick, int64_t id);
  // "/attack <own nick>": the battle's attack question.
  static Line AttackOwn(std::string_view ownNick);
  static Line SetInfoMessage(std::string_view nick, std::u16string_view message);
  // unit counts from 1.
  static Line RenameUnit(std::string_view nick, int32_t unit, std::u16string_view name);
  static std::u16string AwardsVisible(bool show);
  static std::u16string StatsVisible(bool show);
  static Line DropQuitStat(std::string_view nick);
  static Line DamageInfo(std::string_view nick);
  static Line PayDisable(std::string_view nick);
  static Line Trace(std::string_view nick);
  static Line Watch(std::string_view nick);
  static std::u16string MarketShow(const std::array<int32_t, 7>& filter);
  // None for an empty password or one IsValidMarketPassword refuses (after cleaning).
  static Line MarketSearch(int32_t page, std::u16string_view password);
  static std::u16string MarketBuy(int64_t lot);
  static std::u16string MarketPay(int64_t lot);
  static std::u16string MarketGet(int64_t lot);
  static std::u16string MarketReject(int64_t lot);
  static std::u16string MarketOffer(int64_t lot, int32_t price);
  // The empty password leaves the line ending in a blank; none for a password IsValidMarketPassword
  // refuses (after cleaning).
  static Line MarketPut(int64_t item, int32_t price, int32_t auction, std::u16string_view password);
  // None for an amount outside 1..99999.
  static Line MarketDebugPay(int64_t lot, int32_t amount);
  // "/tournament <action>" with the number after it when given.
  static std::u16string TournamentAction(int32_t action, std::optional<int64_t> number = std::nullopt);
  // "/tournament 1 …" (five values and a 64-bit one) and "/tournament 2 …" (eight values).
  static std::u16string TournamentSettings(const std::array<int32_t, 5>& values, int64_t last);
  static std::u16string TournamentSettings(const std::array<int32_t, 8>& values);
  // The unit is the squad slot 0..2. The name is taken as it is: callers check it with IsValidNick.
  static std::u16string DropSkill(std::u16string_view name, int32_t skill);
  static std::u16string GambleArt(int64_t item, int32_t number);

  // The free text as a command argument: without '"' and characters below 32.
  static std::u16string CleanFreeText(std::u16string_view text);
};

}  // namespace qlx
