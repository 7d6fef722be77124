/*
 * Plays the game server's part from the accepted sign-in into the lobby and on to cues typed in
 * chat. Sign-in ends in OnEntered, which sends the account state; EnterLobby then follows at once
 * or after the enter request, pushes the lobby's records in a fixed order and runs the queued
 * steps. The static body functions turn knobs and constants into wire bytes without touching the
 * scenario, so they can be called on their own. Knobs, account lock, cues and steps are shared
 * state: the setters take the scenario's lock, and OnRequest takes it around each handler.
 */
#include "tools/testpeer/LobbyScenario.h"

#include <cctype>
#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "client/net/AccountInfo.h"
#include "engine/core/files/MemoryFile.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/AreaState.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/Experience.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameSettings.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerRequest.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTop.h"
#include "game/model/PreGamePlayerSlots.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitOutfit.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/PeerServer.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr uint16_t kMakeTeamId = 101;
constexpr uint16_t kAccountStateId = 104;
constexpr uint16_t kEnterLocationId = 103;
constexpr uint16_t kPlayerDataId = 105;
constexpr uint16_t kPlayerListId = 201;
constexpr uint16_t kLocationStatusId = 106;
constexpr uint16_t kUnlockId = 109;
constexpr uint16_t kConfirmId = 129;
constexpr uint16_t kChatId = 204;
constexpr uint8_t kLockedFlag = 0x04;
constexpr uint16_t kAreaStatesId = 205;
constexpr uint16_t kGameListId = 402;
constexpr uint16_t kPlayerListEntryId = 210;
constexpr uint16_t kLobbyClanTagsId = 119;
constexpr uint16_t kClanTopId = 122;
constexpr uint16_t kPlayerTopId = 124;
constexpr int32_t kRankedClans = 12;
constexpr int32_t kTopPlayers = 100;
constexpr int32_t kNoCountdown = -1;
constexpr int16_t kUnitCapacity = 20;
constexpr int16_t kStorageCapacity = 100;
constexpr uint16_t kWeaponProto = 50001;
constexpr uint16_t kArmourProto = 10001;
constexpr uint16_t kTicketProto = 101;
constexpr uint16_t kRoundsProto = 49000;
constexpr uint16_t kEndurancePerk = 2;  // carries 2 more
constexpr int32_t kTeamSize = 3;
// 13 uint16 permanent ids, 13 uint16 time-limited ids, 13 int64 expiry times.
constexpr size_t kOutfitBytes = 156;
constexpr std::string_view kNameCharacters =
    "qwertyuiopasdfghjklzxcvbnm_QWERTYUIOPASDFGHJKLZXCVBNM1234567890-";

struct UnitFixture {
  int64_t id;
  const char* name;
  int64_t weapon;  // in slot 1 and in the backpack; 0: none
};

// In slot order. The weapon id links two records of 105: FixtureUnit puts it in the unit's slot
// and PlayerDataBody puts an item with the same id in that unit's backpack.
constexpr UnitFixture kUnits[] = {{7701, "Ash", 9001}, {7702, "Birch", 0}, {7703, "Cedar", 0}};

IntrusivePtr<Stuff> Item(int64_t id, uint16_t protoId, int16_t durability) {
  auto stuff = MakeIntrusive<Stuff>();
  stuff->SetPrototype(protoId);
  stuff->id = id;
  stuff->count = 1;
  stuff->durability = durability;
  return stuff;
}

IntrusivePtr<PlayerTag> Tag(const std::string& nick, uint8_t level) {
  auto tag = MakeIntrusive<PlayerTag>();
  tag->nick = nick;
  tag->level = level;
  return tag;
}

}  // namespace

LobbyScenario::LobbyScenario(uint16_t authPort, uint16_t gamePort)
    : SignInScenario(authPort, gamePort), lobbyKnobs_(FitSquadKnobs()) {
  // The callbacks below capture this, so the peer must be stopped before the members go; the
  // destructor does that.
  SetAfterEnter([this](PeerExchange& exchange, const std::string& nick) { OnEntered(exchange, nick); });
  OnRequest(kEnterLocationId, [this](PeerExchange& exchange) { OnEnterLocation(exchange); });
  OnRequest(kChatId, [this](PeerExchange& exchange) { OnChat(exchange); });
  OnRequest(kUnlockId, [this](PeerExchange& exchange) { OnUnlock(exchange); });
  OnRequest(kConfirmId, [this](PeerExchange& exchange) { OnConfirm(exchange); });
  // Takes requests that have no handler of their own, so that the exitOn knob can name any of
  // them. It does not pass through OnRequest and so takes the lock itself.
  Peer().SetDefaultHandler("game", [this](PeerExchange& exchange) {
    const auto lock = Lock();
    OnOther(exchange);
  });
  OnRequest(kMakeTeamId, [this](PeerExchange& exchange) { OnMakeTeam(exchange); });
  // "/testpeer gamegone <id>": the game leaves the lobby's list.
  cues_["gamegone"] = [](PeerExchange& exchange) {
    // A step is handed just the exchange, so it reads the chat body again to get at its arguments.
    WireReader in(exchange.BodyBytes());
    in.Str();
    const std::u16string text = in.WStr();
    // The id is the run of digits after the last blank: "/testpeer gamegone 7001" gives 7001.
    // Without an id the last blank is the one before "gamegone", the loop stops at the "g" and the
    // id stays 0.
    const size_t blank = text.rfind(u' ');
    int64_t id = 0;
    for (size_t i = blank + 1; blank != std::u16string::npos && i < text.size(); ++i) {
      if (text[i] < u'0' || text[i] > u'9') break;
      id = id * 10 + (text[i] - u'0');
    }
    exchange.Push(kGameListId, GameGoneBody(id));
  };
}

// The peer stops while the members still exist: its handlers use the knobs, the cues and the
// steps, which are destroyed before the base destructor would run.
LobbyScenario::~LobbyScenario() { StopPeer(); }

LobbyScenario::LobbyKnobs LobbyScenario::FitSquadKnobs() {
  LobbyKnobs knobs;
  knobs.fitFirstUnit = true;
  return knobs;
}

// Replaces all lobby knobs at once and sets the lock state anew, so a lock that request 109 lifted
// comes back if accountLocked is set. The nick, the made team and the areas whose history was sent
// stay as they are.
void LobbyScenario::SetKnobs(const LobbyKnobs& knobs) {
  const auto lock = Lock();
  lobbyKnobs_ = knobs;
  locked_ = knobs.accountLocked;
}

LobbyScenario::LobbyKnobs LobbyScenario::GetLobbyKnobs() const {
  const auto lock = Lock();
  return lobbyKnobs_;
}

void LobbyScenario::AddCue(const std::string& name, Step step) {
  const auto lock = Lock();
  cues_[name] = std::move(step);
}

// The wrapper holds the lock for the whole handler, which is why the handlers here read the knobs
// and change the state without locking.
void LobbyScenario::OnRequest(uint16_t id, PeerHandler handler) {
  Peer().OnRequest("game", id, [this, handler = std::move(handler)](PeerExchange& exchange) {
    const auto lock = Lock();
    handler(exchange);
  });
}

void LobbyScenario::AddAfterLobby(Step step) {
  const auto lock = Lock();
  afterLobby_.push_back(std::move(step));
}

Bytes LobbyScenario::AccountStateBody(const std::string& nick, const std::string& accountNick,
                                      const LobbyKnobs& knobs) {
  // The first byte tells whether a player follows the account record. For a nick other than
  // kPlayerNick it is 0 and the body ends with the account record.
  const bool hasPlayer = nick == kPlayerNick;
  WireWriter writer;
  writer.U8(hasPlayer ? 1 : 0);
  WriteAccountInfo(writer, AccountRecord(accountNick, knobs.accountFlags));
  if (hasPlayer) writer.I64(kPlayerId).I16(knobs.playerLevel).I32(kNoCountdown);
  return writer.Get();
}

Bytes LobbyScenario::PlayerDataBody(const LobbyKnobs& knobs) {
  Player player;
  player.id = kPlayerId;
  player.nick = kPlayerNick;
  player.level = knobs.playerLevel;
  player.area = knobs.area;
  player.statistics[9] = knobs.money;    // "money", as the account's cash
  player.statistics[10] = knobs.money2;  // the second kind
  for (const auto& [kind, value] : knobs.abilities) player.abilities.Add(kind, value);
  player.times = {};
  for (size_t slot = 0; slot < 3; ++slot) player.unitIds[slot] = kUnits[slot].id;
  // Must come after the level is set: the default experience is worked out from player.level.
  ApplyPlayerKnobs(player, knobs);

  GameContainer storage(kPlayerId, kStorageCapacity);
  storage.Add(Item(9002, kWeaponProto, 150));
  storage.Add(Item(9003, kArmourProto, 80));
  if (knobs.ticket) storage.Add(Item(9004, kTicketProto, 1));
  if (knobs.marketItems) {
    IntrusivePtr<Stuff> rifle = Item(9102, kWeaponProto, 150);
    rifle->modifications.SetSlot(0, 3);
    storage.Add(rifle);
    storage.Add(Item(9101, 102, 1));
  }
  // Runs after the fixture items are in, so the callback sees them and can add to them.
  if (knobs.storageItems) knobs.storageItems(storage);

  WireWriter writer;
  writer.U8(0xFF);
  WritePlayer(writer, player);
  WriteGameContainer(writer, storage);
  // All three units are written before the first backpack, hence two loops over the same fixtures;
  // merging them would change the order of the records on the wire.
  for (size_t slot = 0; slot < std::size(kUnits); ++slot) WriteUnit(writer, *FixtureUnit(slot, knobs));
  for (size_t slot = 0; slot < std::size(kUnits); ++slot) {
    const UnitFixture& fixture = kUnits[slot];
    GameContainer backpack(fixture.id, kUnitCapacity);
    if (fixture.weapon != 0 && !knobs.unarmedUnits)
      backpack.Add(Item(fixture.weapon, knobs.weaponProto, knobs.weaponDurability));
    // The callback finds the weapon already in the backpack; the rounds are added after it.
    if (knobs.unitItems) knobs.unitItems(slot, backpack);
    // unitRounds gives the first unit its rounds even when unarmedUnits is set, while fitFirstUnit
    // gives them just to an armed unit. With both rounds knobs set they are still added once, as
    // the ids must not repeat.
    if ((knobs.unitRounds || (knobs.fitFirstUnit && !knobs.unarmedUnits)) && fixture.id == kUnits[0].id) {
      IntrusivePtr<Stuff> rounds = Item(LobbyScenario::kUnitRoundsId, kRoundsProto, 1);
      rounds->count = LobbyScenario::kUnitRoundsCount;
      backpack.Add(rounds);
    }
    WriteGameContainer(writer, backpack);
  }
  return writer.Get();
}

IntrusivePtr<Unit> LobbyScenario::FixtureUnit(size_t slot, const LobbyKnobs& knobs) {
  if (slot >= std::size(kUnits)) return nullptr;
  const UnitFixture& fixture = kUnits[slot];
  auto unit = MakeIntrusive<Unit>(fixture.id, kPlayerId);
  unit->name = fixture.name;
  // The slot holds an item id, not the item. It is cleared under the same knob that keeps the
  // weapon out of the backpack, so the slot does not name an item the backpack lacks.
  unit->slotStuffIds = {0, knobs.unarmedUnits ? 0 : fixture.weapon, 0};
  if (knobs.fitFirstUnit && slot == 0 && !knobs.unarmedUnits) {
    Stuff weapon;
    weapon.SetPrototype(knobs.weaponProto);
    // Without a loaded prototype the index is -1 and the skill is left alone. The sign is tested
    // before the cast, since -1 as size_t would be a huge index.
    const int32_t skill = weapon.prototype ? weapon.prototype->GetSkillIndex() : -1;
    if (skill >= 0 && static_cast<size_t>(skill) < unit->stats->skills.size())
      unit->stats->skills[static_cast<size_t>(skill)] = weapon.GetRequiredSkill();
    unit->stats->perks.insert(kEndurancePerk);
  }
  // Called after the fit values are set, so the callback can override them; the outfit callback
  // follows the sample outfit for the same reason and may change a single layer.
  if (knobs.unitStats) knobs.unitStats(slot, *unit->stats);
  DressSampleUnit(unit->outfit);
  if (knobs.unitOutfit) knobs.unitOutfit(slot, unit->outfit);
  return unit;
}

void LobbyScenario::DressSampleUnit(UnitOutfit& outfit) {
  constexpr size_t kBodyLayer = 0;
  constexpr size_t kHairLayer = 6;
  outfit.permanentElements[kBodyLayer] = 5001;
  outfit.permanentElements[kHairLayer] = 5021;
}

void LobbyScenario::ApplyPlayerKnobs(Player& player, const LobbyKnobs& knobs) {
  constexpr size_t kTutorialCounter = 2;  // "tutorial_level"
  constexpr size_t kGameMinutes = 8;      // "stat_game_time_m"
  player.counters[kTutorialCounter] = knobs.tutorialLevel;
  player.statistics[kGameMinutes] = knobs.gameMinutes;
  player.clanId = knobs.clanId;
  // The role counts just together with a clan: clanRole 2 with clanId 0 is written as 0.
  // PlayerListBody applies the same rule, so 105 and 201 agree.
  player.clanRole = knobs.clanId != 0 ? knobs.clanRole : 0;
  player.flags = knobs.playerFlags;
  const GameSettings& settings = GameSettings::Instance();
  // A set knob wins, even with the value 0; an empty one gives the experience at which
  // player.level starts, worked out from the loaded game settings.
  player.statistics[0] =
      knobs.experience.value_or(ExperienceForLevel(player.level, settings.e_base, settings.e_factor));
  player.counters[3] = knobs.autobattleCredit;
  for (const auto& [award, level] : knobs.awardLevels) {
    // An award past the end of the flags is dropped without a word. If an award is listed twice,
    // the later level stays.
    if (award < player.awards.flags.size()) player.awards.flags[award] = level;
  }
}

Bytes LobbyScenario::PlayerListBody(int16_t area, int16_t playerLevel, bool withIgnored, int16_t clanId,
                                    int8_t clanRole, bool withHistory, int64_t serverTime, bool widestNick) {
  WireWriter writer;
  writer.I16(area);
  // The own player must stay first, because the clan fields below are set through tags[0].
  std::vector<IntrusivePtr<PlayerTag>> tags = {Tag(kPlayerNick, static_cast<uint8_t>(playerLevel)),
                                               Tag("Bravo2", 5), Tag("Carol3", 7)};
  tags[0]->clanId = clanId;
  tags[0]->clanRole = clanId != 0 ? clanRole : 0;
  if (withIgnored) tags.push_back(Tag("Dave4", 8));
  if (widestNick) tags.push_back(Tag(kWidestNick, 9));
  WritePlayerTagSortedBlock(writer, tags);
  // The byte after the tags is the number of history lines: 0 ends the body here, 2 announces the
  // two lines below.
  if (!withHistory) {
    writer.U8(0);
    return writer.Get();
  }
  writer.U8(2);
  writer.I64(serverTime).Str("Bravo2").WStr(u"welcome");
  // Times count in units of 100 ns, so 10000000 is one second after the first line.
  writer.I64(serverTime + 10000000).Str("Carol3").WStr(u"hi all");
  return writer.Get();
}

Bytes LobbyScenario::AreaEntryBody(int16_t area) {
  // EnterLobby's callers already hold the lock when they get here, so this counts on Lock() being
  // re-entrant.
  const auto lock = Lock();
  // insert reports true the first time an area is seen. The set is not cleared anywhere in this
  // class, so a second entry into the area goes without history even after the knobs are changed.
  const bool first = historySent_.insert(area).second;
  return PlayerListBody(area, lobbyKnobs_.playerLevel, lobbyKnobs_.games, lobbyKnobs_.clanId,
                        lobbyKnobs_.clanRole, first, SignInKnobs().serverTime, lobbyKnobs_.widestNick);
}

Bytes LobbyScenario::AreaStatesBody() {
  const auto& areas = LocationManager::Instance().GetAreas();
  WireWriter writer;
  // The count comes first and must match the entries written below. It follows the loaded
  // locations, so with none loaded the body is a bare 0.
  writer.I16(static_cast<int16_t>(areas.size()));
  for (const auto& [id, area] : areas) WriteAreaState(writer, AreaState{static_cast<uint16_t>(id), 3, 0, 0});
  return writer.Get();
}

Bytes LobbyScenario::GameListBody() {
  GameParamsHeader open;
  open.id = kGameId;
  open.title = "Bravo2";
  open.text = kGameName;
  GameParamsHeader started;
  started.id = kStartedGameId;
  started.options = 0x0001;
  started.title = "Carol3";
  started.text = u"started";
  WireWriter writer;
  // The leading 1 marks a full list and the count follows it; the bodies that change a single game
  // start with 0 instead. One more byte follows each header.
  writer.U8(1).U16(2);
  WriteGameParamsHeader(writer, open);
  writer.U8(0);
  WriteGameParamsHeader(writer, started);
  writer.U8(1);
  return writer.Get();
}

Bytes LobbyScenario::LobbyGamesBody() {
  struct Entry {
    int64_t id;
    uint16_t options;
    const char* creator;
    const char16_t* name;
  };
  // The options are sums of flag bits: 0x0005 of game 14 is started (0x0001) plus the tournament
  // sign (0x0004), and 0x0038 of game 11 is 0x0008, 0x0010 and 0x0020 together.
  constexpr Entry kEntries[] = {{11, 0x0038, "Bravo2", u"open duel"},
                                {12, 0x0002, "Carol3", u"flagged"},
                                {13, 0x0001, "Carol3", u"running"},
                                {14, 0x0005, "Bravo2", u"cup round"},
                                {15, 0x0000, "Dave4", u"ignored"}};
  WireWriter writer;
  writer.U8(1).U16(static_cast<uint16_t>(std::size(kEntries)));
  for (const Entry& entry : kEntries) {
    GameParamsHeader header;
    header.id = entry.id;
    header.options = entry.options;
    header.title = entry.creator;
    header.text = entry.name;
    WriteGameParamsHeader(writer, header);
    writer.U8(0);
  }
  return writer.Get();
}

Bytes LobbyScenario::WidestNickGameBody() {
  GameParamsHeader header;
  header.id = kWidestNickGame;
  header.title = kWidestNick;
  header.text = u"widest nick";
  header.levelMin = 1;
  header.levelMax = 50;
  WireWriter writer;
  writer.U8(0).U16(1);
  WriteGameParamsHeader(writer, header);
  writer.U8(0);
  return writer.Get();
}

Bytes LobbyScenario::PlayerListEntryBody(int8_t kind,
                                         const std::vector<std::pair<std::string, int32_t>>& tags) {
  std::vector<IntrusivePtr<PlayerTag>> records;
  for (const auto& [nick, state] : tags) {
    IntrusivePtr<PlayerTag> tag = Tag(nick, 6);
    // In the lists EnterLobby sends, state 0 stands for a player in the lobby and 4 for one who is
    // offline. The level is 6 for all tags of these lists.
    tag->locationState = state;
    records.push_back(tag);
  }
  WireWriter writer;
  writer.U8(static_cast<uint8_t>(kind));
  WritePlayerTagSortedBlock(writer, records);
  return writer.Get();
}

Bytes LobbyScenario::GameGoneBody(int64_t id) {
  GameParamsHeader gone;
  // Just the id is set: the empty title and text are what make this entry a removal.
  gone.id = id;
  WireWriter writer;
  writer.U8(0).U16(1);
  WriteGameParamsHeader(writer, gone);
  writer.U8(0);
  return writer.Get();
}

Bytes LobbyScenario::ChatBody(const std::string& sender, const std::string& channel,
                              const std::u16string& text) {
  WireWriter writer;
  writer.Str(sender).Str(channel).WStr(text);
  return writer.Get();
}

Bytes LobbyScenario::ClanTagsBody() {
  ClanTagBlock block;
  for (int32_t n = 0; n < kRankedClans; ++n) {
    auto tag = MakeIntrusive<ClanTag>();
    // The ids run from 45 to 56, the same numbers ClanTopBody ranks, so that each ranked clan has
    // a tag. From n = 3 on the name carries the id: 45 + 3 gives "Clan48".
    tag->id = static_cast<uint16_t>(45 + n);
    tag->name = n == 0 ? "Own" : n == 1 ? "Abc" : n == 2 ? "xab" : "Clan" + std::to_string(45 + n);
    block.Add(tag);
  }
  WireWriter writer;
  writer.U8(0);
  WriteClanTagBlock(writer, block);
  return writer.Get();
}

Bytes LobbyScenario::ClanTopBody() {
  // Places in table 0 by clan: 46 first, 45 second, then 47 to 56.
  ClanTop top;
  for (int32_t n = 0; n < kRankedClans; ++n) {
    auto item = MakeIntrusive<ClanRankItem>();
    item->clanId = static_cast<uint16_t>(45 + n);
    // Swaps the first two clans so that the order of ids differs from the order of places: n = 0
    // gets place 2, n = 1 place 1, and from n = 2 on the place is n + 1, up to 12.
    const int32_t place = n == 0 ? 2 : n == 1 ? 1 : n + 1;
    // The value falls as the place number grows, so both give the same order: place 1 has 1990,
    // place 2 has 1980, place 12 has 1880.
    item->values[0] = 2000 - place * 10;
    item->shortValues[0] = static_cast<uint16_t>(place);
    // Clans 45 to 49 alone get values in tables 2 and 3; the others keep the item's defaults
    // there.
    if (n < 5) {
      item->values[2] = 500 - n;
      item->values[3] = 400 - n;
    }
    top.items[item->clanId] = item;
  }
  // The second index is the place less one: place 1 has a streak of 3 and award 621, place 2 a
  // streak of 2 and award 622.
  top.rows[0][0] = {3, {621}};
  top.rows[0][1] = {2, {622}};
  WireWriter writer;
  writer.I64(kServerTime);
  WriteClanTop(writer, top);
  return writer.Get();
}

Bytes LobbyScenario::PlayerTopBody() {
  PlayerTop top;
  for (int32_t n = 0; n < kTopPlayers; ++n) {
    IntrusivePtr<PlayerTag> tag = Tag("Top" + std::to_string(n + 1), 20);
    // Both tables below refer to these tags by index, so the list must hold at least as many tags
    // as the longer table has rows.
    top.players->tags.items.push_back(tag);
  }
  for (int32_t n = 0; n < kRankedClans; ++n)
    top.tables[0].push_back({static_cast<uint16_t>(n), 5000 - n * 100});
  // All hundred tags are ranked here, with values from 900 down to 801; table 0 uses just the
  // first twelve, from 5000 down to 3900.
  for (int32_t n = 0; n < kTopPlayers; ++n) top.tables[1].push_back({static_cast<uint16_t>(n), 900 - n});
  top.pairs[0] = {3, 1};
  top.pairs[1] = {2, 2};
  WireWriter writer;
  writer.I64(kServerTime);
  WritePlayerTop(writer, top);
  // The own places and values of the five tops.
  constexpr int16_t kOwnPlaces[] = {150, 340, 0, 0, 0};
  constexpr int32_t kOwnValues[] = {120, 45, 0, 0, 0};
  // Place and value alternate, six bytes for each top. Writing all places first and then all
  // values would give the same length but the wrong fields.
  for (size_t i = 0; i < std::size(kOwnPlaces); ++i) writer.I16(kOwnPlaces[i]).I32(kOwnValues[i]);
  return writer.Get();
}

Bytes LobbyScenario::ExitBody(uint8_t status) { return {status}; }

// Gives 1, or 5 while the account is locked. The accountFlags knob has no part in it; that one
// goes into 104.
uint8_t LobbyScenario::EnterAccountFlags() const { return locked_ ? (1 | kLockedFlag) : 1; }

Bytes LobbyScenario::AccountState() const {
  LobbyKnobs knobs = lobbyKnobs_;
  // The lock bit follows locked_ and not the knob: flags 0x03 go out as 0x07 while locked and as
  // 0x03 once unlocked, and a lock bit set in the knob itself is cleared when locked_ is false.
  knobs.accountFlags =
      static_cast<uint8_t>(locked_ ? knobs.accountFlags | kLockedFlag : knobs.accountFlags & ~kLockedFlag);
  return AccountStateBody(nick_, SignInKnobs().accountNick, knobs);
}

void LobbyScenario::OnEntered(PeerExchange& exchange, const std::string& nick) {
  // Stored first, because AccountState builds its body from nick_, both here and later for the
  // unlock request.
  nick_ = nick;
  exchange.Push(kAccountStateId, AccountState());
  if (lobbyKnobs_.confirmProbe) exchange.Push(kConfirmId, {});
  // Another nick has no player to enter with, so it gets no lobby here even with the knob set.
  if (lobbyKnobs_.enterAtOnce && nick == kPlayerNick) EnterLobby(exchange);
}

bool LobbyScenario::ExitOn(PeerExchange& exchange) {
  // 0 means that no request is answered this way. A true result tells the handler to stop, so that
  // the 106 remains the sole answer.
  if (lobbyKnobs_.exitOn == 0 || exchange.Id() != lobbyKnobs_.exitOn) return false;
  exchange.Push(kLocationStatusId, ExitBody(lobbyKnobs_.exitStatus));
  return true;
}

void LobbyScenario::OnUnlock(PeerExchange& exchange) {
  ExpectEnd(kUnlockId, exchange.BodyBytes().size(), false);
  // Leaves before the lock is lifted: with exitOn at 109 the account stays locked.
  if (ExitOn(exchange)) return;
  locked_ = false;
  exchange.Push(kAccountStateId, AccountState());
}

void LobbyScenario::OnConfirm(PeerExchange& exchange) {
  ExpectEnd(kConfirmId, exchange.BodyBytes().size(), false);
  ExitOn(exchange);
}

void LobbyScenario::OnOther(PeerExchange& exchange) { ExitOn(exchange); }

void LobbyScenario::EnterLobby(PeerExchange& exchange) {
  exchange.Push(kPlayerDataId, PlayerDataBody(lobbyKnobs_));
  if (lobbyKnobs_.games) {
    exchange.Push(kPlayerListEntryId, PlayerListEntryBody(1, {{"Bravo2", 0}, {"Erin5", 4}}));
    exchange.Push(kPlayerListEntryId, PlayerListEntryBody(2, {{"Dave4", 0}}));
  }
  exchange.Push(kPlayerListId, AreaEntryBody(lobbyKnobs_.area));
  // Either knob asks for the tags, and with both set they are still sent once. They go out ahead
  // of the tops, whose rows name clans by id.
  if (lobbyKnobs_.ranks || lobbyKnobs_.clanTags) exchange.Push(kLobbyClanTagsId, ClanTagsBody());
  if (lobbyKnobs_.ranks) {
    exchange.Push(kClanTopId, ClanTopBody());
    exchange.Push(kPlayerTopId, PlayerTopBody());
  }
  exchange.Push(kAreaStatesId, AreaStatesBody());
  exchange.Push(kGameListId, lobbyKnobs_.games ? LobbyGamesBody() : GameListBody());
  // A change entry that adds a game to the list, so it has to follow the full list.
  if (lobbyKnobs_.widestNick) exchange.Push(kGameListId, WidestNickGameBody());
  exchange.Push(kChatId, ChatBody("Bravo2", "", u"hello lobby"));
  if (lobbyKnobs_.longChatLines) {
    exchange.Push(kChatId, ChatBody("Bravo2", "", std::u16string(u"read ") + kLongLink));
    exchange.Push(kChatId, ChatBody(kLongSender, "", u"a line from a nick no player may take"));
    for (int32_t i = 1; i <= kLongChatFillers; ++i)
      exchange.Push(kChatId, ChatBody("Carol3", "", u"line " + WidenString(std::to_string(i))));
  }
  // The steps run on each entry into the lobby, in the order they were added. A step must not add
  // another one: growing the vector would break this loop.
  for (const Step& step : afterLobby_) step(exchange);
}

void LobbyScenario::OnEnterLocation(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  const int64_t playerId = in.I64();
  in.I64();  // the machine id: any value
  const uint8_t last = in.U8();
  // Once a team was made the client must enter with the new player's id, kNewPlayerId, instead of
  // kPlayerId.
  Expect("103.playerId", std::to_string(playerId), std::to_string(teamMade_ ? kNewPlayerId : kPlayerId),
         false);
  Expect("103.flag", std::to_string(last), "0", false);
  ExpectEnd(kEnterLocationId, in.Left(), in.Failed());
  if (ExitOn(exchange)) return;
  // With enterAtOnce the lobby went out right after 104, and sending it again here would repeat
  // all its pushes.
  if (!lobbyKnobs_.enterAtOnce) EnterLobby(exchange);
}

void LobbyScenario::OnMakeTeam(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  std::set<std::string> names;
  for (int32_t unit = 1; unit <= kTeamSize; ++unit) {
    const std::string field = "101.name" + std::to_string(unit);
    const std::string name = in.Str();
    // A short body ends the loop; the failed reader is then passed to ExpectEnd below.
    if (in.Failed()) break;
    // The empty name needs its own test, as the search for a bad character finds none in it.
    if (name.empty() || name.find_first_not_of(kNameCharacters) != std::string::npos)
      Fail(field + ": not of the allowed characters: \"" + name + "\"");
    std::string upper = name;
    // Names are compared in upper case, so "Ash" and "ASH" count as a repeat. The cast to unsigned
    // char is needed because toupper is undefined for negative values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!names.insert(upper).second) Fail(field + ": repeats an earlier name: \"" + name + "\"");
    // The outfit's content is not checked, just its length: 13 * 2 + 13 * 2 + 13 * 8 = 156 bytes.
    for (size_t i = 0; i < kOutfitBytes && !in.Failed(); ++i) in.U8();
    if (in.Failed())
      Fail("101.outfit" + std::to_string(unit) + ": shorter than " + std::to_string(kOutfitBytes));
  }
  ExpectEnd(kMakeTeamId, in.Left(), in.Failed());
  // Set whatever the checks above found, and the client still gets its new player.
  teamMade_ = true;
  WireWriter writer;
  // Written out here because AccountStateBody adds player fields for kPlayerNick alone, and with
  // kPlayerId. The new player starts at level 1.
  writer.U8(1);
  WriteAccountInfo(writer, AccountRecord(SignInKnobs().accountNick, lobbyKnobs_.accountFlags));
  writer.I64(kNewPlayerId).I16(1).I32(kNoCountdown);
  exchange.Push(kAccountStateId, writer.Get());
}

void LobbyScenario::OnChat(PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  in.Str();  // the channel key
  const std::u16string text = in.WStr();
  ExpectEnd(kChatId, in.Left(), in.Failed());
  if (ExitOn(exchange)) return;
  // The array ends in a null character, which the -1 leaves out; with it no chat text would match.
  const std::u16string prefix(std::begin(kCuePrefix), std::end(kCuePrefix) - 1);
  // Searching backwards from position 0 tests for a prefix and nothing more. Other chat lines are
  // accepted and get no answer.
  if (text.rfind(prefix, 0) != 0) return;
  std::string name;
  // The name ends at the next blank: "/testpeer room guest" runs "room", which looks for " guest"
  // on its own.
  for (size_t i = prefix.size(); i < text.size() && text[i] != u' '; ++i)
    name.push_back(static_cast<char>(text[i]));
  const auto cue = cues_.find(name);
  if (cue == cues_.end()) {
    Fail("204.cue: unknown \"" + name + "\"");
    return;
  }
  cue->second(exchange);
}

std::optional<std::string> LobbyScenario::ChatLine(const PeerExchange& exchange) {
  WireReader in(exchange.BodyBytes());
  in.Str();  // the channel key
  const std::u16string text = in.WStr();
  if (in.Failed()) return std::nullopt;
  std::string line;
  // Works by UTF-16 unit, so a character stored as a surrogate pair becomes two question marks.
  for (const char16_t c : text) line.push_back(c < 128 ? static_cast<char>(c) : '?');
  return line;
}

Bytes LobbyScenario::PreGameRoomBody(const std::string& creator, bool creatorReady) {
  static constexpr size_t kClosedRoomSlot = 9;
  GameParamsHeader header;
  header.id = 77;
  header.title = creator;
  // Widens the nick byte by byte, which is right for ASCII nicks only.
  header.text = u"Game of " + std::u16string(creator.begin(), creator.end());
  header.gameType = 1;
  header.teamCount = 2;
  header.turnTime = 60;
  header.levelMin = 1;
  header.levelMax = 50;
  header.options = 0;
  PreGamePlayerSlots slots;
  const struct {
    int32_t slot;
    const char* nick;
    bool ready;
    uint32_t marker;
  } taken[] = {{0, "Alpha1", creatorReady, 10}, {5, "Bravo2", false, 11}};
  // The two players and their slots are fixed: creator changes just the title and text, and
  // creatorReady sets the ready mark of "Alpha1" in slot 0.
  for (const auto& entry : taken) {
    auto tag = MakeIntrusive<PlayerTag>();
    tag->nick = entry.nick;
    tag->level = 5;
    slots.states[static_cast<size_t>(entry.slot)] = 1;
    slots.tags[static_cast<size_t>(entry.slot)] = tag;
    slots.ready[static_cast<size_t>(entry.slot)] = entry.ready;
    slots.values[static_cast<size_t>(entry.slot)] = entry.marker;
  }
  slots.states[kClosedRoomSlot] = -1;
  WireWriter writer;
  WriteGameParamsHeader(writer, header);
  WritePreGamePlayerSlots(writer, slots);
  return writer.Get();
}

void LobbyScenario::AddPreGameRoomCues() {
  static constexpr uint16_t kGameHeaderId = 403;
  static constexpr uint16_t kLeaveGameId = 501;
  AddCue("room", [](PeerExchange& exchange) {
    WireReader in(exchange.BodyBytes());
    in.Str();
    const std::u16string text = in.WStr();
    // Any text without " guest" is taken as the host's, so a bare "/testpeer room" opens the
    // host's room.
    if (text.find(u" guest") != std::u16string::npos) {
      exchange.Push(kGameHeaderId, PreGameRoomBody("Bravo2", false));
      return;
    }
    exchange.Push(kGameHeaderId, PreGameRoomBody("Alpha1", true));
    exchange.Push(kChatId, ChatBody("Bravo2", "", u"hello room"));
  });
  OnRequest(kLeaveGameId, [this](PeerExchange& exchange) {
    // Goes through AreaEntryBody, so the history of area 1 is left out if the player was already
    // sent it.
    exchange.Push(kPlayerListId, AreaEntryBody(1));
    exchange.Push(kGameListId, lobbyKnobs_.games ? LobbyGamesBody() : GameListBody());
    if (lobbyKnobs_.widestNick) exchange.Push(kGameListId, WidestNickGameBody());
  });
}

void LobbyScenario::AddPlayerRequestCues() {
  static constexpr uint16_t kPlayerRequestId = 211;
  static constexpr int64_t kTradeDelayMs = 2000;
  // Built here, on the caller's thread: a request record reads the system timer when made.
  const Bytes friendBody = PlayerRequestBody(501, "Bravo2", 0, 0, 60000);
  const Bytes moneyBody = PlayerRequestBody(502, "Bravo2", 0, 4, 60000);
  const Bytes tradeBody = PlayerRequestBody(503, "Bravo2", 0, 2, 12000);
  // The step keeps its own copies of the bodies, so it can run long after this method returns, and
  // repeated cues send the same bytes and request ids.
  AddCue("request", [friendBody, moneyBody, tradeBody](PeerExchange& exchange) {
    WireReader in(exchange.BodyBytes());
    in.Str();
    const std::u16string text = in.WStr();
    if (text.find(u" trade") != std::u16string::npos) {
      // The delay has to be set before the push it holds back. The request's lifetime is 12000 ms
      // against 60000 ms for the other two.
      exchange.DelayReply(kTradeDelayMs);
      exchange.Push(kPlayerRequestId, tradeBody);
    } else if (text.find(u" money") != std::u16string::npos) {
      exchange.Push(kPlayerRequestId, moneyBody);
    } else if (text.find(u" friend") != std::u16string::npos) {
      exchange.Push(kPlayerRequestId, friendBody);
    }
  });
}

Bytes LobbyScenario::PlayerRequestBody(int32_t id, const std::string& nick, int16_t clanId, uint32_t kind,
                                       int32_t lifetime) {
  // The zeros are placeholders for the constructor; the fields that matter are set below, with the
  // clan id in argument and the lifetime in milliseconds.
  PlayerRequest request(0, 0, 0, kind);
  request.id = id;
  request.senderNick = nick;
  request.argument = clanId;
  request.lifetime = lifetime;
  WireWriter writer;
  WritePlayerRequest(writer, request);
  return writer.Get();
}

}  // namespace qlx::testpeer
