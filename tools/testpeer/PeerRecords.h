#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {
class AccountInfo;
class BlockpostInfo;
class ClanData;
class ClanDiplomacyTagBlock;
class ClanTagBlock;
class ClanTop;
class GameContainer;
class GameParams;
class GameParamsHeader;
class Player;
class PlayerItem;
class PlayerOutfit;
class PlayerRequest;
class PlayerTag;
class PlayerTagBlock;
class PlayerTop;
class PrizeNotify;
class Tournament;
class Stuff;
class Unit;
struct AreaState;
struct GameResultSummary;
struct PreGamePlayerSlots;
struct UnitBattleState;
}  // namespace qlx

namespace qlx::testpeer {

class WireWriter;

// The servers' writers of the game's records, each in the layout the client's reader of that record takes.
// Records whose model class has a writer of its own go through it; the rest are laid out here.
void WriteAccountInfo(WireWriter& out, const AccountInfo& account);
// Every stream field; the tail only when it is not 0.
void WritePlayer(WireWriter& out, const Player& player);
// The skills-and-perks record always follows the outfit; it holds the owned perks, never the construction id
// 0.
void WriteUnit(WireWriter& out, const Unit& unit);
// False, writing nothing, for an item without a prototype.
bool WriteStuff(WireWriter& out, const Stuff& stuff);
bool WriteGameContainer(WireWriter& out, const GameContainer& container);
// The full form; the outfit follows the flag word when the tag has one, and the flag goes out only then.
void WritePlayerTag(WireWriter& out, const PlayerTag& tag);
// Per unit slot the equipment summary and the layer ids, then the time as it stands (the server's clock).
void WritePlayerOutfit(WireWriter& out, const PlayerOutfit& outfit);
// The brief flag 0, the count, then the tags in the block's order, full form.
void WritePlayerTagBlock(WireWriter& out, const PlayerTagBlock& block);
// uint16 count, then the tags in the given order, full form.
void WritePlayerTagSortedBlock(WireWriter& out, const std::vector<IntrusivePtr<PlayerTag>>& tags);
void WriteAreaState(WireWriter& out, const AreaState& state);
void WriteGameParamsHeader(WireWriter& out, const GameParamsHeader& header);
void WriteGameParams(WireWriter& out, const GameParams& params);
// Taken slots (state 1) need a tag.
void WritePreGamePlayerSlots(WireWriter& out, const PreGamePlayerSlots& slots);
// Without a result: the entry of a battle that has not ended.
void WritePlayerItem(WireWriter& out, const PlayerItem& item);
// One unit of the battle start: level, clan id, the state record, team, the unit record.
void WriteBattleUnit(WireWriter& out, int16_t level, uint16_t clanId, const UnitBattleState& state,
                     int8_t team, const Unit& unit);
// The own result of a finished battle, 39 bytes.
void WriteGameResultSummary(WireWriter& out, const GameResultSummary& summary);

// The full form of a clan record: the leader, description and medals follow the features; the perks close
// it. Dates and medal dates go out as they stand (the server's clock).
void WriteClanData(WireWriter& out, const ClanData& clan);
// int16 count, then id, flags and name per tag.
void WriteClanTagBlock(WireWriter& out, const ClanTagBlock& block);
// uint16 count, then clan, state and, in states 2 and 4, the time per tag.
void WriteClanDiplomacyTagBlock(WireWriter& out, const ClanDiplomacyTagBlock& block);

// uint16 count, the rank items, then the ten rows of each table that carries them (kinds 0, 2, 4, 6, 8
// and 10): streak value, award count, award ids.
void WriteClanTop(WireWriter& out, const ClanTop& top);
// The tag block, the five tables (values in tables 0 and 1 only), then the ten pairs.
void WritePlayerTop(WireWriter& out, const PlayerTop& top);

// The prize notification of command 114, 28 bytes.
void WritePrizeNotify(WireWriter& out, const PrizeNotify& prize);
// The body of command 207 in mode 0 (settings and winners, no competitors) or mode 2 (with the competitors'
// brief tags and the rounds): the show flag, the tournament and the own standing; a standing in state 3
// carries its opponent's brief tag (an empty one when none).
void WriteTournamentState(WireWriter& out, uint8_t show, const Tournament& tournament, uint8_t mode = 0);

// The outpost state of command 208: area, owner, holds and battle id; with a battle the two sides (clan and
// player block each), else the registered clans and the two sides' helper names.
void WriteBlockpostInfo(WireWriter& out, const BlockpostInfo& outpost);

// Another player's request of command 211: id, sender id, nick, argument (the clan), kind and lifetime.
void WritePlayerRequest(WireWriter& out, const PlayerRequest& request);

}  // namespace qlx::testpeer
