#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/AbilityStorage.h"
#include "game/model/AwardCounters.h"
#include "game/model/ClanData.h"
#include "game/model/ClanDataStorage.h"
#include "game/model/ClanMedal.h"
#include "game/model/ClanMedalList.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/GameContainer.h"
#include "game/model/PlayerAddressLog.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShotRecord.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitOutfit.h"
#include "game/model/UnitStats.h"
#include "tests/game/model/fuzz/GameRecordsFuzzBody.h"
#include "tests/game/model/fuzz/PlayerRecordsFuzzBody.h"
#include "tests/game/model/fuzz/ShopMarketFuzzBody.h"
#include "tests/game/model/fuzz/StuffFiguresFuzzBody.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::fuzz {

struct ModelItemsResult {
  int32_t items = 0;       // records read
  bool roundTrips = true;  // every read item survived Write then Read unchanged
  bool flagged = false;    // the stream's read-error flag at the end
  int32_t position = 0;
  int32_t size = 0;
  bool statsRead = false;           // StatManager::Read from the start succeeded
  bool statsRoundTrips = true;      // and the manager survived Write then Read unchanged
  bool containerRoundTrips = true;  // a container that read survived Write, Read and Equals
  // Which clan readers took the input from its start.
  bool clanRead = false;
  bool clanStorageRead = false;
  bool clanTagsRead = false;
  bool clanMedalsRead = false;
  bool clanTopRead = false;
  bool addressLogRead = false;
  bool medalsRoundTrip = true;  // a medal list that read wrote back the bytes it took and read them again
  bool boardKeepsInvariants = true;  // board operations with ids from the input kept the board whole
  GameRecordsResult games;           // the game, location and clan relation records
  ShopMarketResult shopMarket;       // the shop, market and tournament records
};

// Reads award counters, owned abilities and a stat manager, each from the start of the input; a manager
// that reads is written, read back, and its statistics, groups and text are built.
inline void ReadModelRecords(const uint8_t* data, size_t size, ModelItemsResult& result) {
  AwardCounters awards;
  if (awards.Read(test::StreamOf(data, size))) {
    for (int32_t id = -1; id <= 18; ++id) awards.GetLevel(id);
  }
  auto abilities = MakeIntrusive<AbilityStorage>();
  if (abilities->Read(test::StreamOf(data, size))) {
    for (const auto& [kind, amount] : abilities->GetAmounts()) abilities->GetValue(kind);
  }
  auto manager = MakeIntrusive<StatManager>(static_cast<int32_t>(size % 2));
  result.statsRead = manager->Read(test::StreamOf(data, size));
  if (!result.statsRead) return;
  auto copy = MakeIntrusive<MemoryFile>();
  const IntrusivePtr<BaseFile> copyStream(copy.get());
  manager->Write(copyStream);
  copy->Seek(0, BaseFile::kSeekBegin);
  auto again = MakeIntrusive<StatManager>(manager->ownerKind);
  if (!again->Read(copyStream) || again->skills != manager->skills || again->perks != manager->perks)
    result.statsRoundTrips = false;
  UnitStats stats;
  ComputeUnitStats(*manager, stats, static_cast<int16_t>(size % 120));
  std::vector<StatManager::PerkGroup> groups;
  manager->CollectPerkGroups(groups);
  UnitStats::BuildText(stats, true, true);
}

// Reads a container, a unit, an outfit, an equipment summary, a battle state, ailments and a triple, each
// from the start of the input; a container that reads goes through Write, Read and Equals, a unit builds
// its hint.
inline void ReadUnitRecords(const uint8_t* data, size_t size, ModelItemsResult& result) {
  auto container = MakeIntrusive<GameContainer>();
  if (container->Read(test::StreamOf(data, size))) {
    auto copy = MakeIntrusive<MemoryFile>();
    const IntrusivePtr<BaseFile> copyStream(copy.get());
    if (container->Write(copyStream)) {
      copy->Seek(0, BaseFile::kSeekBegin);
      auto again = MakeIntrusive<GameContainer>();
      if (!again->Read(copyStream) || !container->Equals(again)) result.containerRoundTrips = false;
    }
    GameContainer deep(*container);
    deep.Sort();
    deep.CollectStacks(0, nullptr);
    deep.GetArtifactFee(static_cast<int32_t>(size % 50));
    deep.GetEquipmentFactor();
  }
  auto unit = MakeIntrusive<Unit>(1, 2);
  if (unit->Read(test::StreamOf(data, size))) {
    std::u16string hint;
    unit->BuildHint(hint, static_cast<int16_t>(size % 120), true);
  }
  UnitOutfit outfit;
  outfit.Read(test::StreamOf(data, size));
  UnitEquipmentSummary summary;
  ReadUnitEquipmentSummary(test::StreamOf(data, size), summary);
  UnitBattleState state;
  ReadUnitBattleState(test::StreamOf(data, size), state);
  ReadUnitAilments(test::StreamOf(data, size), state);
  std::array<int64_t, 3> triple{};
  ReadInt64Triple(test::StreamOf(data, size), triple);
}

using MedalOrders = std::vector<std::pair<int32_t, int16_t>>;

inline MedalOrders OrdersOfBoard(const ClanMedalList& list) {
  MedalOrders orders;
  for (const auto& medal : list.medals) orders.emplace_back(medal->id, medal->order);
  return orders;
}

// After normalising: normalising again changes nothing, the ids are the sorted ids given, unplaced medals
// are −u..−1 and placed ones start at 0 with gaps of at most one.
inline bool BoardHoldsInvariants(ClanMedalList& list, const std::vector<int32_t>& sortedIds) {
  list.Normalize();
  const MedalOrders once = OrdersOfBoard(list);
  list.Normalize();
  if (OrdersOfBoard(list) != once) return false;
  std::vector<int32_t> ids;
  for (const auto& [id, order] : once) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  if (ids != sortedIds) return false;
  int32_t previous = -list.CountUnplaced() - 1;
  for (const auto& [id, order] : once) {
    if (order < 0) {
      if (order != previous + 1) return false;
    } else if (previous < 0) {
      if (order != 0) return false;
    } else if (order - previous < 1 || order - previous > 2) {
      return false;
    }
    previous = order;
  }
  return true;
}

inline int32_t BoardIndexOf(const ClanMedalList& list, int32_t id) {
  for (size_t i = 0; i < list.medals.size(); ++i) {
    if (list.medals[i]->id == id) return static_cast<int32_t>(i);
  }
  return -1;
}

// A medal list that read: its stream form is the bytes it took, which read back (offset 0) to the same
// medals; a copy keeps them. Then sixteen board operations whose ids and kinds come from the input.
inline void CheckMedalBoard(const uint8_t* data, size_t size, ClanMedalList& list, int32_t taken,
                            ModelItemsResult& result) {
  auto written = MakeIntrusive<MemoryFile>();
  const IntrusivePtr<BaseFile> writtenStream(written.get());
  list.Write(writtenStream);
  const std::vector<uint8_t> bytes(written->GetData(), written->GetData() + written->GetSize());
  if (bytes != std::vector<uint8_t>(data, data + taken)) result.medalsRoundTrip = false;
  written->Seek(0, BaseFile::kSeekBegin);
  auto again = MakeIntrusive<ClanMedalList>();
  if (!again->Read(writtenStream) || OrdersOfBoard(*again) != OrdersOfBoard(list))
    result.medalsRoundTrip = false;
  ClanMedalList copy;
  copy.CopyFrom(list);
  if (!copy.changed || copy.Count() != list.Count()) result.medalsRoundTrip = false;
  for (int32_t i = 0; i < std::min(copy.Count(), again->Count()); ++i) {
    const ClanMedal& a = *list.medals[static_cast<size_t>(i)];
    const ClanMedal& b = *again->medals[static_cast<size_t>(i)];
    const ClanMedal& c = *copy.medals[static_cast<size_t>(i)];
    if (a.protoId != b.protoId || a.date != b.date || a.protoId != c.protoId || a.date != c.date ||
        a.id != c.id || a.order != c.order)
      result.medalsRoundTrip = false;
  }

  std::vector<int32_t> ids;
  for (const auto& medal : list.medals) ids.push_back(medal->id);
  std::sort(ids.begin(), ids.end());
  const bool distinct = std::adjacent_find(ids.begin(), ids.end()) == ids.end();
  const auto byteAt = [data, size](size_t at) { return data[at % size]; };
  // An index past the medals names an id that may be absent.
  const auto idAt = [&list, &byteAt](size_t at) {
    const size_t index = byteAt(at) % (list.medals.size() + 1);
    return index < list.medals.size() ? list.medals[index]->id : static_cast<int32_t>(byteAt(at)) - 128;
  };
  for (size_t step = 0; step < 16; ++step) {
    const size_t at = static_cast<size_t>(taken) + 4 * step;
    const int32_t a = idAt(at + 1);
    const int32_t b = idAt(at + 2);
    const bool before = (byteAt(at + 3) & 1) != 0;
    switch (byteAt(at) % 6) {
      case 0:
        list.RemoveFromArrangement(a);
        break;
      case 1:
        list.OpenGap(a, before);
        break;
      case 2:
        list.CloseGap(a, before);
        break;
      case 3:
        list.Normalize();
        break;
      case 4:
        // Any order, equal ones included, as a drag or the server leaves it.
        if (const int32_t index = BoardIndexOf(list, a); index >= 0)
          list.medals[static_cast<size_t>(index)]->SetOrder(static_cast<int8_t>(byteAt(at + 2)));
        break;
      default:
        if (list.MoveMedal(a, b, before) && distinct &&
            BoardIndexOf(list, a) + (before ? 1 : -1) != BoardIndexOf(list, b))
          result.boardKeepsInvariants = false;
        break;
    }
    if (!BoardHoldsInvariants(list, ids)) result.boardKeepsInvariants = false;
  }
}

// Reads a clan, the clans of a battle, the clan tags, a medal list, the clan top and an address log, each
// from the start of the input, and asks each record that read what the screens ask of it.
inline void ReadClanRecords(const uint8_t* data, size_t size, ModelItemsResult& result) {
  auto clan = MakeIntrusive<ClanData>();
  result.clanRead = clan->Read(test::StreamOf(data, size));
  if (result.clanRead) {
    clan->GetMaxMembers();
    clan->GetNextMemberCost();
    for (int32_t index = -1; index <= kClanFeatureCount; ++index) {
      clan->features.GetEffectText(index);
      clan->features.GetBattleValue(index);
      clan->features.BuildButtonText(index, true);
      clan->GetStatistic(index);
    }
    std::vector<int16_t> active;
    for (int32_t kind = 0; kind < 3; ++kind) clan->features.CollectActive(kind, active);
    clan->features.CanUpgradeAny(static_cast<int8_t>(size));
  }
  auto storage = MakeIntrusive<ClanDataStorage>();
  result.clanStorageRead = storage->Read(test::StreamOf(data, size));
  if (result.clanStorageRead && !storage->clans.empty()) storage->FindById(storage->clans.back()->GetId());

  auto tags = MakeIntrusive<ClanTagBlock>();
  result.clanTagsRead = tags->Read(test::StreamOf(data, size));
  if (result.clanTagsRead) {
    for (const auto& tag : tags->tags) {
      tags->GetClanText(tag->id, true);
      tags->GetClanText(tag->id, false);
    }
  }

  auto medals = MakeIntrusive<ClanMedalList>();
  const IntrusivePtr<BaseFile> medalStream = test::StreamOf(data, size);
  result.clanMedalsRead = medals->Read(medalStream);
  if (result.clanMedalsRead) {
    for (const auto& medal : medals->medals) medal->BuildHint();
    CheckMedalBoard(data, size, *medals, medalStream->GetPosition(), result);
  }

  auto top = MakeIntrusive<ClanTop>();
  result.clanTopRead = top->Read(test::StreamOf(data, size));
  for (int32_t kind = -1; result.clanTopRead && kind <= kClanTopTables; ++kind) IsClanTopPrimaryKind(kind);

  PlayerAddressLog addresses;
  result.addressLogRead = addresses.Read(test::StreamOf(data, size));
  for (int32_t index = -1; result.addressLogRead && index <= 3; ++index) addresses.GetDottedAddress(index);
}

// Reads item records from hostile bytes until one fails, then a shot record, and asks the
// modification sets of both for their rank and name. The sample stuff family must be loaded.
inline ModelItemsResult ReadModelItems(const uint8_t* data, size_t size) {
  ModelItemsResult result;
  auto file = MakeIntrusive<MemoryFile>();
  if (size > 0) file->Write(data, static_cast<int32_t>(size));
  file->Seek(0, BaseFile::kSeekBegin);
  const IntrusivePtr<BaseFile> stream(file.get());
  result.size = file->GetSize();

  GameContainer carried;
  for (int32_t record = 0; record < 100000; ++record) {
    auto item = MakeIntrusive<Stuff>();
    if (!item->Read(stream)) break;
    ++result.items;
    if (carried.GetCount() < 32) carried.Add(item);
    ExerciseStuffFigures(item, carried, data, size, static_cast<size_t>(stream->GetPosition()));
    item->modifications.GetRank();
    item->modifications.BuildName();
    item->GetTotalWeight();
    item->GetRequiredSkill();

    auto copy = MakeIntrusive<MemoryFile>();
    const IntrusivePtr<BaseFile> copyStream(copy.get());
    item->Write(copyStream);
    copy->Seek(0, BaseFile::kSeekBegin);
    auto again = MakeIntrusive<Stuff>();
    if (!again->Read(copyStream) || item->Compare(again) != 4 || copy->GetPosition() != copy->GetSize()) {
      result.roundTrips = false;
    }
  }

  ShotRecord shot;
  ReadShotRecord(*file, shot);
  shot.modifications.GetRank();
  shot.modifications.BuildName();
  shot.modifications.Has(shot.modifications.GetSlot(0));

  result.flagged = file->HasReadError();
  result.position = file->GetPosition();
  ReadModelRecords(data, size, result);
  ReadUnitRecords(data, size, result);
  ReadClanRecords(data, size, result);
  result.games = ReadGameRecords(data, size);
  ReadPlayerRecords(data, size);
  result.shopMarket = ReadShopMarketRecords(data, size);
  return result;
}

// Loads the sample stuff family (run from the source root); false when nothing was found.
inline bool LoadSampleItems() { return !PrototypeRepository::Instance().ListIdsOfKind(1).empty(); }

}  // namespace qlx::fuzz
