/*
 * Turns game records into bytes in a WireWriter, where the order of the calls is the layout.
 * Records whose class can write itself are run into a temporary memory file and copied over; the
 * others go out field by field, and larger ones are composed of smaller ones, as a battle unit is
 * of a unit record. An optional part depends on a flag, id, state or mode that has already gone
 * out, so the test for writing it has to agree with the value the reader has just taken. Nothing
 * is kept between calls apart from what the WireWriter holds.
 */
#include "tools/testpeer/PeerRecords.h"

#include <set>
#include <string>

#include "client/net/AccountInfo.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/AreaState.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDiplomacyTag.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanRankItem.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/Competitor.h"
#include "game/model/GameContainer.h"
#include "game/model/GameParams.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameResultSummary.h"
#include "game/model/Match.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"
#include "game/model/PlayerOutfit.h"
#include "game/model/PlayerRequest.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagBlock.h"
#include "game/model/PlayerTop.h"
#include "game/model/PreGamePlayerSlots.h"
#include "game/model/PrizeNotify.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Tournament.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitEquipmentSummary.h"
#include "tools/testpeer/WireWriter.h"

namespace qlx::testpeer {

namespace {

// Runs a model writer into a buffer and appends what it wrote.
template <typename Write>
bool AppendWritten(WireWriter& out, Write write) {
  // The writer fills a buffer made for this one call, and the bytes reach out only after it has
  // reported success. A writer that fails halfway therefore leaves out as it was, which is what
  // lets WriteStuff and WriteGameContainer return false without a partial record.
  auto buffer = MakeIntrusive<MemoryFile>();
  // The model writers take a pointer to the base type, while buffer keeps the MemoryFile type
  // needed for GetData and GetSize afterwards.
  const IntrusivePtr<BaseFile> file(buffer.get());
  if (!write(file)) return false;
  const uint8_t* data = buffer->GetData();
  // A writer that wrote nothing may leave no data; that still counts as success.
  if (data != nullptr) out.Raw(Bytes(data, data + buffer->GetSize()));
  return true;
}

}  // namespace

void WriteAccountInfo(WireWriter& out, const AccountInfo& account) {
  out.U8(account.flags).I64(account.value1).Str(account.webHash).Str(account.nick);
  out.Str(account.text1).Str(account.text2).Str(account.text3);
  out.I64(account.accountDate).U32(account.value2).Str(account.warning);
}

void WritePlayer(WireWriter& out, const Player& player) {
  out.I64(player.id);
  const auto& abilities = player.abilities.GetAmounts();
  // The count goes ahead of the pairs, three bytes each: two abilities take 2 + 2 * 3 = 8 bytes.
  out.U16(static_cast<uint16_t>(abilities.size()));
  for (const auto& [kind, amount] : abilities) out.U8(static_cast<uint8_t>(kind)).I16(amount);
  // No count precedes these ids, nor the times, counters, statistics, award counters and address
  // entries below. Their number is part of the layout, so resizing one of those containers shifts
  // every field after it.
  for (int64_t unitId : player.unitIds) out.I64(unitId);
  out.U16(player.flags).I16(player.area).I16(player.clanId).U8(static_cast<uint8_t>(player.clanRole));
  out.Str(player.nick).I16(player.level).WStr(player.statusText).Str(player.affiliate).Str(player.ref);
  for (int64_t time : player.times) out.I64(time);
  for (int16_t counter : player.counters) out.I16(counter);
  for (int32_t statistic : player.statistics) out.I32(statistic);
  for (uint16_t counter : player.awards.counters) out.U16(counter);
  // One byte tells whether award flags follow. When a single flag is set the whole array goes out,
  // otherwise none of it does.
  out.U8(player.awards.AnyFlag() ? 1 : 0);
  if (player.awards.AnyFlag()) {
    for (uint8_t flag : player.awards.flags) out.U8(flag);
  }
  for (const auto& entry : player.addressLog.entries) out.U32(entry.address).I64(entry.time);
  out.U8(player.tail != 0 ? 1 : 0);
  if (player.tail != 0) out.I64(player.tail);
}

void WriteUnit(WireWriter& out, const Unit& unit) {
  out.I64(unit.unitId).I64(unit.ownerId).Str(unit.name);
  for (int64_t id : unit.slotStuffIds) out.I64(id);
  AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
    unit.outfit.Write(file);
    return true;
  });
  out.U8(0);
  // A server's unit owns real perks only: a new manager's construction id 0 stays home.
  StatManager owned(unit.stats->ownerKind);
  // The skills and perks go into a separate manager because the unit is const here: erasing id 0
  // must not change the unit's own perks.
  owned.skills = unit.stats->skills;
  owned.perks = unit.stats->perks;
  owned.perks.erase(0);
  AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
    owned.Write(file);
    return true;
  });
}

bool WriteStuff(WireWriter& out, const Stuff& stuff) {
  return AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) { return stuff.Write(file); });
}

bool WriteGameContainer(WireWriter& out, const GameContainer& container) {
  return AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) { return container.Write(file); });
}

void WritePlayerTag(WireWriter& out, const PlayerTag& tag) {
  // Both the outfit and its flag are needed. A tag with the flag but no outfit goes out with the
  // bit cleared, as the reader would otherwise take the bytes that follow for an outfit; a tag
  // with an outfit but no flag leaves the outfit out.
  const bool withOutfit = tag.outfit && (tag.flags & PlayerTag::kFlagOutfit) != 0;
  const uint16_t flags =
      withOutfit ? tag.flags
                 : static_cast<uint16_t>(tag.flags & static_cast<uint16_t>(~PlayerTag::kFlagOutfit));
  out.Str(tag.nick).U8(tag.level).U8(static_cast<uint8_t>(tag.rankStage)).I16(tag.clanId);
  // The role exists on the wire only for a clan member; with clan id 0 the flag word follows the
  // id directly.
  if (tag.clanId != 0) out.U8(static_cast<uint8_t>(tag.clanRole));
  out.U16(flags);
  if (withOutfit) WritePlayerOutfit(out, *tag.outfit);
  out.U8(static_cast<uint8_t>(tag.away)).U8(static_cast<uint8_t>(tag.locationState));
  out.U8(tag.country);
  // The two times are independent and keep this order. A tag with both flags carries 16 bytes
  // here, one with neither carries none.
  if ((flags & PlayerTag::kFlagSilenced) != 0) out.I64(tag.silencedTill);
  if ((flags & PlayerTag::kFlagBanned) != 0) out.I64(tag.bannedTill);
  out.I16(tag.placeId);
  // Place 0 counts as a place and carries its text; a negative id ends the tag.
  if (tag.placeId >= 0) out.WStr(tag.placeText);
}

void WritePlayerOutfit(WireWriter& out, const PlayerOutfit& outfit) {
  // The same index picks the equipment and the layers, so layers needs an entry for every
  // equipment slot. The number of slots is not sent.
  for (size_t slot = 0; slot < outfit.equipment.size(); ++slot) {
    const UnitEquipmentSummary& summary = outfit.equipment[slot];
    AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
      for (const UnitEquipmentSummary::Weapon& weapon : summary.weapons) {
        *file << weapon.protoId;
        // An empty weapon place is just its id 0. Skipping the place altogether would make the
        // reader take the next weapon's id for this one; the armour below follows the same rule.
        if (weapon.protoId == 0) continue;
        for (uint16_t upgrade : weapon.upgrades) *file << upgrade;
        weapon.modifications.Write(*file);
      }
      *file << summary.armorProtoId;
      if (summary.armorProtoId != 0) summary.armorModifications.Write(*file);
      WriteOutfitLayerIds(*file, outfit.layers[slot]);
      return true;
    });
  }
  // The time is written once, after the last slot, and not per slot.
  out.I64(outfit.time);
}

void WritePlayerTagBlock(WireWriter& out, const PlayerTagBlock& block) {
  // The count has 16 bits, which limits a block to 65535 tags. The pointers are followed
  // unchecked, so the block must not hold a null tag.
  out.U8(0).U16(static_cast<uint16_t>(block.tags.items.size()));
  for (const IntrusivePtr<PlayerTag>& tag : block.tags.items) WritePlayerTag(out, *tag);
}

void WritePlayerTagSortedBlock(WireWriter& out, const std::vector<IntrusivePtr<PlayerTag>>& tags) {
  out.U16(static_cast<uint16_t>(tags.size()));
  for (const IntrusivePtr<PlayerTag>& tag : tags) WritePlayerTag(out, *tag);
}

void WriteAreaState(WireWriter& out, const AreaState& state) {
  out.U16(state.areaId).I16(state.players).U16(state.ownerClanId);
  // An area without an owner takes 6 bytes, an owned one 8.
  if (state.ownerClanId != 0) out.U16(state.ownerCount);
}

void WriteGameParamsHeader(WireWriter& out, const GameParamsHeader& header) {
  AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
    header.Write(file);
    return true;
  });
}

void WriteGameParams(WireWriter& out, const GameParams& params) {
  AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
    params.Write(file);
    return true;
  });
}

void WritePreGamePlayerSlots(WireWriter& out, const PreGamePlayerSlots& slots) {
  for (size_t slot = 0; slot < PreGamePlayerSlots::kSlots; ++slot) {
    // State 1 promises the reader a tag and a value. A slot in state 1 without a tag is therefore
    // sent as 0, while other states go out unchanged: states 1 with a tag, 1 without and 2 become
    // 1, 0 and 2.
    const bool taken = slots.states[slot] == 1 && slots.tags[slot];
    out.U8(static_cast<uint8_t>(taken ? 1 : (slots.states[slot] == 1 ? 0 : slots.states[slot])));
    if (taken) {
      WritePlayerTag(out, *slots.tags[slot]);
      out.U32(slots.values[slot]);
    }
  }
  // The ready flags form a block of their own after the last slot, since the slots before them
  // differ in length.
  for (bool ready : slots.ready) out.U8(ready ? 1 : 0);
}

void WritePlayerItem(WireWriter& out, const PlayerItem& item) {
  out.U8(item.battleFlags).U8(static_cast<uint8_t>(item.team)).U8(static_cast<uint8_t>(item.colour));
  out.I32(item.timeLeft).U8(static_cast<uint8_t>(item.status));
  // An item without a player still needs a full player record in this position, so a default one
  // is written in its place.
  WritePlayer(out, item.player ? *item.player : Player());
  out.U8(0);
}

void WriteBattleUnit(WireWriter& out, int16_t level, uint16_t clanId, const UnitBattleState& state,
                     int8_t team, const Unit& unit) {
  // The fields ahead of the unit record have a fixed size of 23 bytes: 4 for level and clan, 6 for
  // hit points and battle value, 2 for the action points, 10 for shock, poison and blind, 1 for
  // the team.
  out.I16(level).U16(clanId);
  out.I16(state.hitPoints).F32(state.battleValue);
  out.U8(static_cast<uint8_t>(state.moveActionPoints)).U8(static_cast<uint8_t>(state.commonActionPoints));
  out.F32(state.shock).I16(state.poison).F32(state.blind);
  out.U8(static_cast<uint8_t>(team));
  WriteUnit(out, unit);
}

void WriteGameResultSummary(WireWriter& out, const GameResultSummary& summary) {
  // The four statements add 12, 6, 13 and 8 bytes, which makes the 39 of the record; changing the
  // width of one field breaks that sum.
  out.I16(summary.unitsKilled).I16(summary.unitsLost).I32(summary.damageTaken).I32(summary.damageGiven);
  out.I32(summary.reserved1)
      .U8(static_cast<uint8_t>(summary.outcome))
      .U8(static_cast<uint8_t>(summary.reserved2));
  out.I32(summary.experience).I64(summary.elapsed).U8(static_cast<uint8_t>(summary.reserved3));
  out.U16(summary.expModifiers).I16(summary.money).F32(summary.reserved4);
}

void WriteClanData(WireWriter& out, const ClanData& clan) {
  out.U8(0).I16(clan.id).U8(clan.spare).Str(clan.name);
  // The three arrays go out without counts, so their sizes are fixed by the layout.
  for (int16_t value : clan.statistics) out.I16(value);
  for (int32_t value : clan.weekly) out.I32(value);
  for (int64_t value : clan.dates) out.I64(value);
  AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
    clan.features.Write(*file);
    return true;
  });
  out.I64(clan.leaderId).WStr(clan.description);
  if (clan.medals) {
    AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
      clan.medals->Write(file);
      return true;
    });
  } else {
    // A clan without a medal list still fills the position with a 16-bit 0.
    out.U16(0);
  }
  if (clan.perks) {
    AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
      clan.perks->Write(file);
      return true;
    });
  } else {
    // Without perks of its own the clan gets the record of a newly made manager of the clan kind,
    // because the perks record closes the layout in both cases.
    StatManager none(StatManager::kClanOwner);
    AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
      none.Write(file);
      return true;
    });
  }
}

void WriteClanTagBlock(WireWriter& out, const ClanTagBlock& block) {
  out.I16(static_cast<int16_t>(block.tags.size()));
  for (const IntrusivePtr<ClanTag>& tag : block.tags) out.U16(tag->id).U8(tag->flags).Str(tag->name);
}

void WriteClanTop(WireWriter& out, const ClanTop& top) {
  out.U16(static_cast<uint16_t>(top.items.size()));
  // The clan id comes from the item and not from the map key. An item takes 4 bytes plus 6 for
  // each table, a short and a long value side by side.
  for (const auto& [id, item] : top.items) {
    out.U16(item->clanId);
    for (int32_t table = 0; table < kClanTopTables; ++table)
      out.U16(item->shortValues[static_cast<size_t>(table)]).I32(item->values[static_cast<size_t>(table)]);
    out.U16(item->extra);
  }
  for (int32_t kind = 0; kind < kClanTopTables; ++kind) {
    // The tables left out leave no mark in the stream, not even an empty count, so this choice has
    // to match the reader's. The last table is not a primary kind and is let in by its own test.
    if (!IsClanTopPrimaryKind(kind) && kind != kClanTopTables - 1) continue;
    for (const ClanTop::Row& row : top.rows[static_cast<size_t>(kind)]) {
      // The award count is one byte, so a row can carry at most 255 awards.
      out.I16(row.rowValue).U8(static_cast<uint8_t>(row.awards.size()));
      for (const int16_t award : row.awards) out.I16(award);
    }
  }
}

void WritePlayerTop(WireWriter& out, const PlayerTop& top) {
  // The block of players is required: the pointer is followed without a test.
  WritePlayerTagBlock(out, *top.players);
  for (size_t table = 0; table < top.tables.size(); ++table) {
    out.U16(static_cast<uint16_t>(top.tables[table].size()));
    for (const PlayerTop::Entry& entry : top.tables[table]) {
      out.U16(entry.index);
      // The table's position decides the size of an entry: 6 bytes in tables 0 and 1, 2 bytes in
      // the later ones. Reordering the tables would change the layout.
      if (table < 2) out.I32(entry.value);
    }
  }
  // Unlike the tables, the pairs have no count in front.
  for (const auto& [first, second] : top.pairs)
    out.U8(static_cast<uint8_t>(first)).U8(static_cast<uint8_t>(second));
}

void WriteClanDiplomacyTagBlock(WireWriter& out, const ClanDiplomacyTagBlock& block) {
  out.U16(static_cast<uint16_t>(block.tags.size()));
  for (const auto& [clanId, tag] : block.tags) {
    out.I16(tag->clanId).U8(static_cast<uint8_t>(tag->state));
    // An entry takes 3 bytes, or 11 in states 2 and 4. The state has gone out just before, so the
    // reader can tell which.
    if (tag->state == 2 || tag->state == 4) out.I64(tag->time);
  }
}

void WritePrizeNotify(WireWriter& out, const PrizeNotify& prize) {
  // The first statement adds 18 bytes and the second 10, together the 28 of the command.
  out.I16(static_cast<int16_t>(prize.source)).I32(prize.awardId).I32(prize.awardLevel).I64(prize.stuffId);
  out.I16(static_cast<int16_t>(prize.abilityKind))
      .I16(prize.abilityCount)
      .I32(prize.money)
      .I16(prize.experience);
}

namespace {

// Mode 2's competitors (number, flags, brief tag) and rounds (matches with slot, sides and codes).
void WriteTournamentBracket(WireWriter& out, const Tournament& tournament) {
  out.U16(static_cast<uint16_t>(tournament.competitors.size()));
  for (const IntrusivePtr<Competitor>& competitor : tournament.competitors) {
    out.I16(competitor->number).U8(competitor->flags);
    const PlayerTag empty;
    // A competitor without a tag sends the fields of a default one, which keeps the entry
    // complete.
    const PlayerTag& tag = competitor->tag ? *competitor->tag : empty;
    out.Str(tag.nick).U8(tag.level).U8(static_cast<uint8_t>(tag.rankStage)).I16(tag.clanId);
    if (tag.clanId != 0) out.U8(static_cast<uint8_t>(tag.clanRole));
    // The brief tag ends with the flag word. The outfit bit is cleared because no outfit follows;
    // the silenced and banned bits may stay set, although their times are not sent as they are in
    // WritePlayerTag.
    out.U16(tag.flags & static_cast<uint16_t>(~PlayerTag::kFlagOutfit));
  }
  out.U16(static_cast<uint16_t>(tournament.rounds.size()));
  for (const Tournament::Round& round : tournament.rounds) {
    out.U16(static_cast<uint16_t>(round.size()));
    for (const IntrusivePtr<Match>& match : round) {
      out.U8(match->winner);
      // Scores are read by the index of the competitors, so both need the same number of sides. A
      // match takes 1 byte plus 3 for each side.
      for (size_t side = 0; side < match->competitors.size(); ++side)
        out.I16(match->competitors[side]).U8(static_cast<uint8_t>(match->scores[side]));
    }
  }
}

}  // namespace

void WriteTournamentState(WireWriter& out, uint8_t show, const Tournament& tournament, uint8_t mode) {
  out.U8(show).U8(mode);
  AppendWritten(out, [&](const IntrusivePtr<BaseFile>& file) {
    tournament.settings.Write(file);
    return true;
  });
  const Tournament::Winners& winners = tournament.winners;
  for (const IntrusivePtr<PlayerTag>& place : winners.places) {
    // A place whose tag has an empty nick counts as vacant, just like a missing one, and takes the
    // single byte 0.
    const bool present = place && !place->nick.empty();
    out.U8(present ? 1 : 0);
    if (present) {
      out.Str(place->nick).U8(place->level).U8(static_cast<uint8_t>(place->rankStage)).I16(place->clanId);
      if (place->clanId != 0) out.U8(static_cast<uint8_t>(place->clanRole));
      out.U16(place->flags & static_cast<uint16_t>(~PlayerTag::kFlagOutfit));
    }
  }
  out.I16(winners.registeredCount)
      .I16(winners.competitorCount)
      .U8(static_cast<uint8_t>(winners.currentRound));
  out.I16(winners.matchCount).I16(winners.matchNumber);
  // The mode byte sent at the start tells the reader whether the bracket is here. In the other
  // modes the standing follows the winners directly.
  if (mode == 2) WriteTournamentBracket(out, tournament);
  const TournamentStanding& standing = tournament.standing;
  out.U8(static_cast<uint8_t>(standing.state)).U8(static_cast<uint8_t>(standing.round));
  // In the other states the body ends here, after the state and round bytes.
  if (standing.state != TournamentStanding::kStateJoined) return;
  out.U8(standing.timeMask).I64(standing.battleTime);
  const PlayerTag empty;
  const PlayerTag& opponent = standing.opponent ? *standing.opponent : empty;
  out.Str(opponent.nick).U8(opponent.level).U8(static_cast<uint8_t>(opponent.rankStage)).I16(opponent.clanId);
  if (opponent.clanId != 0) out.U8(static_cast<uint8_t>(opponent.clanRole));
  out.U16(opponent.flags & static_cast<uint16_t>(~PlayerTag::kFlagOutfit));
}

void WriteBlockpostInfo(WireWriter& out, const BlockpostInfo& outpost) {
  out.U16(outpost.areaId).U16(outpost.ownerClanId).I16(outpost.ownerCount).I64(outpost.battleTime);
  // The battle id already sent selects one of two layouts: 0 leads to the lists of registered
  // clans and names, anything else to the two sides and an early return.
  if (outpost.battleTime != 0) {
    for (size_t side = 0; side < outpost.sideClanIds.size(); ++side) {
      out.U16(outpost.sideClanIds[side]);
      if (outpost.sidePlayers[side])
        WritePlayerTagBlock(out, *outpost.sidePlayers[side]);
      else
        out.U8(0).U16(0);
    }
    return;
  }
  out.U16(static_cast<uint16_t>(outpost.clans.size()));
  for (const int16_t clan : outpost.clans) out.I16(clan);
  // Each side's set has its own count and may be empty; its names go out in the sorted order of
  // the set.
  for (const std::set<std::string>& names : outpost.registeredNames) {
    out.U16(static_cast<uint16_t>(names.size()));
    for (const std::string& name : names) out.Str(name);
  }
}

void WritePlayerRequest(WireWriter& out, const PlayerRequest& request) {
  // Apart from the nick a request takes 22 bytes: 4 + 8 before it, 2 + 4 + 4 after it.
  out.I32(request.id).I64(request.senderId).Str(request.senderNick).I16(request.argument).U32(request.kind);
  out.I32(request.lifetime);
}

}  // namespace qlx::testpeer
