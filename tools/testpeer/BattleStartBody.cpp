/*
 * Turns a roster into the bytes of a battle start. The map is generated before anything is
 * written, because its check value goes near the end of the body and a failed generation must end
 * the call without output. After that the parameters, players and units are written in one fixed
 * order, with a count in front of each group, and the body closes with the check value and the
 * elapsed time. The shorter overload only passes default extras, so both calls share one layout.
 */
#include "tools/testpeer/BattleStartBody.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "game/battle/Map.h"
#include "game/battle/MapDataRepository.h"
#include "game/battle/MapDynamicObject.h"
#include "game/battle/MapSetting.h"
#include "game/battle/SeededRandom.h"
#include "game/model/GameParams.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/StatManager.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitOutfit.h"
#include "tools/testpeer/LobbyScenario.h"
#include "tools/testpeer/PeerRecords.h"
#include "tools/testpeer/Roster.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

constexpr int64_t kGameId = 7001;
constexpr int16_t kTurnTimeSeconds = 60;
// Every unit wears the sample figure's body and short hair, the first team's green.
void DressBattleUnit(UnitOutfit& outfit, int8_t team) {
  LobbyScenario::DressSampleUnit(outfit);
  if (team == 1) DressFirstTeamHair(outfit);
}

}  // namespace

void DressFirstTeamHair(UnitOutfit& outfit) {
  constexpr size_t kHairLayer = 6;
  constexpr uint16_t kFirstTeamHair = 5022;  // the figure's short hair in green; the others wear it red
  outfit.permanentElements[kHairLayer] = kFirstTeamHair;
}

std::optional<Bytes> BattleStartBody(const Roster& roster, uint16_t settingId, int32_t seed, uint16_t flags) {
  return BattleStartBody(roster, settingId, seed, flags, StartBodyExtras{});
}

std::optional<Bytes> BattleStartBody(const Roster& roster, uint16_t settingId, int32_t seed, uint16_t flags,
                                     const StartBodyExtras& extras) {
  if (seed == 0) return std::nullopt;
  const IntrusivePtr<MapSetting> setting = MapDataRepository::Instance().FindMapSetting(settingId);
  if (!setting) return std::nullopt;
  SeededRandom random;
  // A negative seed wraps here, so -1 seeds the generator with 4294967295, while params.seed below
  // keeps the signed value.
  random.Seed(static_cast<uint32_t>(seed));
  std::vector<IntrusivePtr<MapDynamicObject>> objects;
  // The same setting, seed and flags also go into the parameters, so a receiver that generates the
  // map from them can compare its result with the check value sent below.
  const IntrusivePtr<Map> map = setting->Generate(random, objects, flags);
  if (!map) return std::nullopt;

  GameParams params;
  params.id = kGameId;
  params.options = flags;
  params.gameType = roster.gameType;
  // The set counts distinct team numbers, not players: teams 1, 1 and 2 give 2, and an empty
  // roster gives 0.
  std::set<int8_t> teams;
  for (const Roster::Player& player : roster.players) teams.insert(player.team);
  params.teamCount = static_cast<int8_t>(teams.size());
  params.turnTime = kTurnTimeSeconds;
  // A title from the extras wins. front() is reached only after the roster is known to have a
  // player.
  params.title = !extras.title.empty()    ? extras.title
                 : roster.players.empty() ? std::string()
                                          : roster.players.front().nick;
  params.mapSettingId = settingId;
  params.seed = seed;

  WireWriter writer;
  WriteGameParams(writer, params);
  writer.U16(0);  // clans
  writer.I16(static_cast<int16_t>(roster.players.size()));
  for (const Roster::Player& player : roster.players) {
    auto record = MakeIntrusive<Player>();
    record->id = player.id;
    record->nick = player.nick;
    record->level = player.level;
    record->area = 1;
    record->unitIds = player.unitIds;
    record->flags = player.flags;
    record->clanId = player.clanId;
    record->statistics[9] = player.money;
    record->times = {};
    PlayerItem item(record);
    item.team = player.team;
    item.colour = player.colour;
    // The turn time is given in seconds above and in milliseconds here: 60 * 1000 = 60000.
    item.timeLeft = kTurnTimeSeconds * 1000;
    item.status = player.status;
    WritePlayerItem(writer, item);
  }
  writer.U16(static_cast<uint16_t>(roster.units.size()));
  for (const Roster::Unit& unit : roster.units) {
    Unit record(unit.id, unit.owner);
    record.name = unit.name;
    record.slotStuffIds = {0, unit.weapon, unit.weapon2};
    record.stats->skills.fill(unit.skill);
    UnitBattleState state;
    state.hitPoints = unit.hitPoints;
    state.moveActionPoints = unit.movePoints;
    state.commonActionPoints = unit.commonPoints;
    // A unit whose owner is not in the roster is still written, as team 0 and without the first
    // team's hair.
    const Roster::Player* owner = roster.FindPlayer(unit.owner);
    DressBattleUnit(record.outfit, owner ? owner->team : 0);
    WriteBattleUnit(writer, unit.level, 0, state, owner ? owner->team : 0, record);
  }
  writer.U16(0);  // hot items
  // The sum is unsigned and may wrap. Any delta other than 0 makes the value differ from the map's
  // own.
  writer.U32(map->GetCheckValue() + extras.checkValueDelta);
  writer.I64(extras.elapsedMs);
  return writer.Get();
}

}  // namespace qlx::testpeer
