/*
 * Signs a clan leader in with fixed knobs and feeds the client prepared clan, tournament and
 * outpost data. Six bodies are pushed once the lobby is done, a cue sends two more, and chat lines
 * asking for clan information get a direct reply. The bodies are static and built anew from
 * constants at each call, so the scenario keeps no records and a repeated question gets the same
 * answer. OutpostClan and OwnDiplomacy feed both the pushed bodies and the chat reply, which keeps
 * the two in agreement.
 */
#include "tools/testpeer/ClanOutpostScenario.h"

#include <string>
#include <utility>
#include <vector>

#include "game/model/AreaState.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/LocationManager.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/StatManager.h"
#include "game/model/Tournament.h"
#include "tools/testpeer/ClanScenario.h"
#include "tools/testpeer/PeerExchange.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kOutpostClanDataId = 117;
constexpr uint16_t kOutpostClanInfoId = 123;
constexpr uint16_t kOutpostChatId = 204;
constexpr uint16_t kOutpostClanTagsId = 119;
constexpr uint16_t kOutpostDiplomacyId = 121;
constexpr uint16_t kOutpostPlayerListId = 201;
constexpr uint16_t kOutpostAreaStatesId = 205;
constexpr uint16_t kOutpostTournamentId = 207;
constexpr uint16_t kOutpostStateId = 208;
constexpr uint16_t kOutpostListEntryId = 210;
constexpr int8_t kOutpostClanListKind = 3;
constexpr int8_t kOutpostAllied = 2;
constexpr int16_t kOutpostLevel = 25;
constexpr int8_t kOutpostLeaderRole = 7;

// Makes a member of the own clan. Each one gets the scenario's level 25, which fits the tag's
// eight bits, and role 0 unless the caller names another.
IntrusivePtr<PlayerTag> OutpostMember(const std::string& nick, int8_t role = 0) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  tag->clanRole = role;
  tag->level = static_cast<uint8_t>(kOutpostLevel);
  tag->clanId = ClanOutpostScenario::kOwnClan;
  return tag;
}

}  // namespace

ClanOutpostScenario::ClanOutpostScenario(uint16_t authPort, uint16_t gamePort)
    : LobbyScenario(authPort, gamePort) {
  Knobs signIn;
  // The static bodies take their times from kServerNow, not from the knobs, so the sign-in has to
  // announce that same moment or the tournament's start would shift against the client's clock.
  signIn.serverTime = kServerNow;
  SetKnobs(signIn);
  LobbyKnobs knobs;
  knobs.playerLevel = kOutpostLevel;
  knobs.clanId = kOwnClan;
  knobs.clanRole = kOutpostLeaderRole;
  knobs.accountFlags = 0x03;
  knobs.money = 30000;
  knobs.money2 = 20000;
  knobs.abilities = {{14, 1}};
  knobs.ticket = true;
  SetKnobs(knobs);
  // These bodies need nothing from the scenario object, so the callback captures nothing.
  AddAfterLobby([](PeerExchange& exchange) {
    exchange.Push(kOutpostAreaStatesId, AreaStatesBody());
    exchange.Push(kOutpostClanDataId, ClanDataBody());
    exchange.Push(kOutpostClanTagsId, ClanTagsBody());
    exchange.Push(kOutpostDiplomacyId, DiplomacyBody());
    exchange.Push(kOutpostListEntryId, ClanListBody());
    exchange.Push(kOutpostTournamentId, TournamentBody());
  });
  OnRequest(kOutpostChatId, [this](PeerExchange& exchange) { OnOutpostChat(exchange); });
  // The handler takes the area from kOutpostArea and not from the chat line. The player is moved
  // there first, and the outpost's state follows.
  AddCue("area", [](PeerExchange& exchange) {
    exchange.Push(kOutpostPlayerListId, PlayerListBody(kOutpostArea, kOutpostLevel, false, kOwnClan,
                                                       kOutpostLeaderRole, true, kServerNow));
    exchange.Push(kOutpostStateId, OutpostBody());
  });
}

ClanOutpostScenario::~ClanOutpostScenario() = default;

Bytes ClanOutpostScenario::AreaStatesBody() {
  // The count and the entries come from the same container, so they agree whatever areas are
  // loaded. With none loaded the body is just the count 0.
  const auto& areas = LocationManager::Instance().GetAreas();
  WireWriter out;
  out.I16(static_cast<int16_t>(areas.size()));
  for (const auto& [id, area] : areas) {
    // Only the outpost's area has an owner. The rival clan and the 3 match ownerClanId and
    // ownerCount in OutpostBody, so a change here needs the same change there.
    const bool outpost = id == kOutpostArea;
    WriteAreaState(out, AreaState{static_cast<uint16_t>(id), 3,
                                  outpost ? static_cast<uint16_t>(kRivalClan) : uint16_t{0},
                                  outpost ? uint16_t{3} : uint16_t{0}});
  }
  return out.Get();
}

Bytes ClanOutpostScenario::ClanDataBody() {
  WireWriter out;
  WriteClanData(out, *OutpostClan(kOwnClan));
  return out.Get();
}

Bytes ClanOutpostScenario::ClanTagsBody() {
  ClanTagBlock tags;
  for (const auto& [id, name] : std::vector<std::pair<int16_t, const char*>>{
           {kOwnClan, "Own"}, {kRivalClan, "Rival"}, {kFriendClan, "Friend"}}) {
    auto tag = MakeIntrusive<ClanTag>();
    tag->id = static_cast<uint16_t>(id);
    tag->name = name;
    tags.Add(tag);
  }
  WireWriter out;
  out.U8(0);
  WriteClanTagBlock(out, tags);
  return out.Get();
}

Bytes ClanOutpostScenario::DiplomacyBody() {
  WireWriter out;
  // A leading 0 announces a whole block. ClanScenario::OneDiplomacyBody writes 1 there, followed
  // by a single entry.
  out.U8(0);
  WriteClanDiplomacyTagBlock(out, *OwnDiplomacy());
  out.U16(0);  // no further hostile clans
  return out.Get();
}

Bytes ClanOutpostScenario::ClanListBody() {
  WireWriter out;
  out.U8(static_cast<uint8_t>(kOutpostClanListKind));
  // The player leads the clan, as the sign-in says.
  WritePlayerTagSortedBlock(out, {OutpostMember(kPlayerNick, kOutpostLeaderRole), OutpostMember("Frank6")});
  return out.Get();
}

// An unknown id gives an empty body, which OnOutpostChat takes as the sign of failure. The other
// two clans get an empty member block and an empty diplomacy block, since the body holds all three
// parts in any case.
Bytes ClanOutpostScenario::ClanInfoBody(int16_t clanId) {
  const IntrusivePtr<ClanData> clan = OutpostClan(clanId);
  if (!clan) return {};
  PlayerTagBlock members;
  if (clanId != kOwnClan) return ClanScenario::ClanInfoBody(*clan, members, ClanDiplomacyTagBlock());
  members.tags.items = {OutpostMember(kPlayerNick, kOutpostLeaderRole), OutpostMember("Frank6")};
  return ClanScenario::ClanInfoBody(*clan, members, *OwnDiplomacy());
}

// The name doubles as the test for a known id: it stays null for any id but the three clans, and
// then no record is made.
IntrusivePtr<ClanData> ClanOutpostScenario::OutpostClan(int16_t clanId) {
  const char* name = nullptr;
  if (clanId == kOwnClan) name = "Own";
  if (clanId == kRivalClan) name = "Rival";
  if (clanId == kFriendClan) name = "Friend";
  if (name == nullptr) return nullptr;
  // Only the own clan is tied to the signed-in player; the others carry 0 in that place.
  auto clan = MakeIntrusive<ClanData>(clanId, clanId == kOwnClan ? kPlayerId : 0, name);
  if (clanId == kOwnClan) {
    clan->statistics[ClanData::kBoughtMembers] = 1;
    clan->features.pairs[0] = {0, 3};
  }
  clan->medals = MakeIntrusive<ClanMedalList>();
  clan->perks = MakeIntrusive<StatManager>(StatManager::kClanOwner);
  return clan;
}

// Both relations begin at kServerNow, and each call makes a fresh block, so a caller may change
// its copy without touching another body.
IntrusivePtr<ClanDiplomacyTagBlock> ClanOutpostScenario::OwnDiplomacy() {
  auto block = MakeIntrusive<ClanDiplomacyTagBlock>();
  block->Set(MakeIntrusive<ClanDiplomacyTag>(kRivalClan, kOutpostAllied, kServerNow));
  block->Set(MakeIntrusive<ClanDiplomacyTag>(kFriendClan, kOutpostAllied, kServerNow));
  return block;
}

void ClanOutpostScenario::OnOutpostChat(PeerExchange& exchange) {
  // The base handler sees every line first, so the cues keep working. What follows only adds the
  // answer to the clan information line.
  OnChat(exchange);
  const std::optional<std::string> chat = ChatLine(exchange);
  if (!chat) return;
  const std::string& line = *chat;
  const std::string prefix = ClanScenario::kClanInfoPrefix;
  if (line.rfind(prefix, 0) != 0) return;
  const std::string id = line.substr(prefix.size());
  // The length and digit tests come before std::stoi, which would throw on text such as "x" and on
  // numbers too large for an int. "45" passes and gives the own clan, while an empty id, "4x" and
  // "-45" give an empty body.
  const Bytes body = id.size() <= 5 && !id.empty() && id.find_first_not_of("0123456789") == std::string::npos
                         ? ClanInfoBody(static_cast<int16_t>(std::stoi(id)))
                         : Bytes{};
  // A malformed id and an unknown clan end here alike: the scenario records a failure and sends no
  // reply.
  if (body.empty()) {
    Fail("204.claninfo: no clan " + id);
    return;
  }
  exchange.Reply(kOutpostClanInfoId, body);
}

Bytes ClanOutpostScenario::TournamentBody() {
  Tournament tournament;
  tournament.settings.id = 601;
  tournament.settings.state = 0x0021;
  tournament.settings.areaId = 1;
  // The player's level 25 lies inside this range of 20 to 30, so the level does not bar an entry.
  tournament.settings.levelMin = 20;
  tournament.settings.levelMax = 30;
  // The clock counts steps of 100 nanoseconds, so 864,000,000,000 of them are 86,400 seconds: the
  // tournament starts one day after the server's present time.
  tournament.settings.startTime = kServerNow + 864'000'000'000;
  tournament.settings.prizes[0] = {5000, 1, 2, 3};
  tournament.winners.registeredCount = 12;
  tournament.standing.state = 0;
  WireWriter out;
  WriteTournamentState(out, 0, tournament);
  return out.Get();
}

Bytes ClanOutpostScenario::OutpostBody() {
  BlockpostInfo outpost;
  outpost.areaId = kOutpostArea;
  outpost.ownerClanId = kRivalClan;
  outpost.ownerCount = 3;
  outpost.clans = {kOwnClan, kFriendClan};
  // The player's name stands under index 1, the second list of names; the others stay as
  // BlockpostInfo creates them.
  outpost.registeredNames[1] = {kPlayerNick};
  WireWriter out;
  WriteBlockpostInfo(out, outpost);
  return out.Get();
}

}  // namespace qlx::testpeer
