/*
 * Answers "/whois" chat lines with player cards and sends clan information when a cue asks for it.
 * OnCardChat picks the card by nick, and the body functions each fill a player and a tail that
 * PlayerCardBody writes out. Clan information takes two steps: the chat line sets clanInfoAsked_,
 * and the cue clears it and pushes the record, so the line has to arrive before the cue.
 */
#include "tools/testpeer/PlayerCardScenario.h"

#include <string>

#include "game/model/Experience.h"
#include "game/model/GameSettings.h"
#include "game/model/Player.h"
#include "game/model/StatManager.h"
#include "game/model/Unit.h"
#include "tools/testpeer/ClanScenario.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kCardId = 107;
constexpr uint16_t kCardChatId = 204;
constexpr uint16_t kCardClanInfoId = 123;
constexpr int16_t kCardViewerLevel = 10;
constexpr int16_t kCardViewerClan = 45;
constexpr int8_t kCardLeaderRole = 7;
constexpr uint8_t kCardAccountFlags = 0x03;
constexpr uint16_t kCardViewerFlags = 0x0010;
constexpr uint8_t kCardRenameAbility = 8;
// Unit ids count up from here by slot, 7800 to 7802, on each card.
constexpr int64_t kCardUnitBase = 7800;
// The levels the location list (201) gives "Bravo2" and "Carol3".
constexpr int16_t kBravoLevel = 5;
constexpr int16_t kCarolLevel = 7;

// Shared by the constructor and OwnCardBody, so that the lobby and the viewer's own card show the
// same player.
LobbyScenario::LobbyKnobs CardViewerKnobs() {
  LobbyScenario::LobbyKnobs knobs;
  knobs.playerLevel = kCardViewerLevel;
  knobs.clanId = kCardViewerClan;
  knobs.clanRole = kCardLeaderRole;
  knobs.clanTags = true;
  knobs.accountFlags = kCardAccountFlags;
  knobs.playerFlags = kCardViewerFlags;
  knobs.abilities = {{kCardRenameAbility, 1}};
  return knobs;
}

// The level is the one the location list gives the nick; the experience is the one that level starts at.
Player CardPlayer(int64_t id, const std::string& nick, int16_t level, uint16_t flags) {
  Player player;
  player.id = id;
  player.nick = nick;
  player.level = level;
  const GameSettings& settings = GameSettings::Instance();
  player.statistics[0] = ExperienceForLevel(level, settings.e_base, settings.e_factor);
  player.flags = flags;
  player.times = {};
  player.statistics[5] = 20;
  player.statistics[6] = 40;
  player.statistics[7] = 3;
  return player;
}

}  // namespace

PlayerCardScenario::PlayerCardScenario(uint16_t authPort, uint16_t gamePort)
    : LobbyScenario(authPort, gamePort) {
  SetKnobs(CardViewerKnobs());
  OnRequest(kCardChatId, [this](PeerExchange& exchange) { OnCardChat(exchange); });
  // Each accepted chat line pays for one push: a second cue without a new line fails.
  AddCue(kClanInfoCue, [this](PeerExchange& exchange) {
    if (!clanInfoAsked_) {
      Fail("204.testpeer: claninfo before \"/claninfo 45\"");
      return;
    }
    clanInfoAsked_ = false;
    exchange.Push(kCardClanInfoId, ClanScenario::ClanInfoBodyOf(kCardViewerClan, SignInKnobs().serverTime));
  });
}

PlayerCardScenario::~PlayerCardScenario() = default;

// The order of the writes is the record's layout: the player, each unit followed by three uint16,
// then the tail. An empty unitStats leaves the units with the stats they were constructed with.
Bytes PlayerCardScenario::PlayerCardBody(
    const Player& player, const std::array<std::string, 3>& unitNames, const CardTail& tail,
    const std::function<void(size_t slot, StatManager& stats)>& unitStats) {
  WireWriter writer;
  WritePlayer(writer, player);
  for (size_t i = 0; i < unitNames.size(); ++i) {
    Unit unit(kCardUnitBase + static_cast<int64_t>(i), player.id);
    unit.name = unitNames[i];
    if (i == 0) DressSampleUnit(unit.outfit);
    // Has to run before WriteUnit, which puts the stats into the record.
    if (unitStats) unitStats(i, *unit.stats);
    WriteUnit(writer, unit);
    // An empty equipment summary: no weapon in either slot, no armour.
    writer.U16(0).U16(0).U16(0);
  }
  writer.U8(tail.locationStatus)
      .WStr(tail.combatName)
      .U8(tail.attackStatus)
      .U8(tail.moneyFlags)
      .U8(tail.country);
  return writer.Get();
}

Bytes PlayerCardScenario::BravoCardBody() {
  CardTail tail;
  tail.moneyFlags = 2;
  tail.country = 5;
  return PlayerCardBody(CardPlayer(78, "Bravo2", kBravoLevel, 0x8010), {"Rex", "Kit", "Max"}, tail);
}

Bytes PlayerCardScenario::CarolCardBody() {
  CardTail tail;
  tail.locationStatus = 4;
  return PlayerCardBody(CardPlayer(80, "Carol3", kCarolLevel, 0x8000), {"Ada", "Bo", "Cy"}, tail);
}

// Built from CardViewerKnobs and not from the knobs in force, so a later SetKnobs does not change
// this card.
Bytes PlayerCardScenario::OwnCardBody() {
  const LobbyKnobs knobs = CardViewerKnobs();
  Player own = CardPlayer(kPlayerId, kPlayerNick, knobs.playerLevel, 0);
  own.area = knobs.area;
  for (const auto& [kind, value] : knobs.abilities) own.abilities.Add(kind, value);
  ApplyPlayerKnobs(own, knobs);
  return PlayerCardBody(own, {"Ash", "Birch", "Cedar"}, CardTail{});
}

// Tries the clan prefix first, then the whois prefix; other chat gets only the lobby's handling.
void PlayerCardScenario::OnCardChat(PeerExchange& exchange) {
  OnChat(exchange);
  WireReader in(exchange.BodyBytes());
  in.Str();
  const std::u16string text = in.WStr();
  if (in.Failed()) return;
  // The array ends with the literal's terminating zero; the -1 leaves it out, as no chat line
  // would match a prefix containing it.
  const std::u16string clanPrefix(std::begin(ClanScenario::kClanInfoPrefix),
                                  std::end(ClanScenario::kClanInfoPrefix) - 1);
  // Searching backwards from position 0 can match only at the start of the text.
  if (text.rfind(clanPrefix, 0) == 0) {
    if (text != clanPrefix + u"45") {
      Fail("204.claninfo: only the viewer's clan 45 is known");
      return;
    }
    // Only notes the request; the answer waits for the cue, which decides when it goes out.
    clanInfoAsked_ = true;
    return;
  }
  const std::u16string prefix(std::begin(kWhoisPrefix), std::end(kWhoisPrefix) - 1);
  if (text.rfind(prefix, 0) != 0) return;
  const std::u16string nick = text.substr(prefix.size());
  if (nick == u"Bravo2") {
    exchange.Reply(kCardId, BravoCardBody());
  } else if (nick == u"Carol3") {
    // One whois brings two cards here: the reply shows player 78, and the pushed card of player
    // 80, the nick asked for, follows it.
    exchange.Reply(kCardId, BravoCardBody());
    exchange.Push(kCardId, CarolCardBody());
  } else if (nick == u"Alpha1") {
    exchange.Reply(kCardId, OwnCardBody());
  } else {
    // Also reached when nothing follows the prefix; the client then gets no card.
    Fail("204.whois: no card for the nick");
  }
}

}  // namespace qlx::testpeer
