#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/AbilityStorage.h"
#include "game/model/AwardCounters.h"
#include "game/model/GameContainer.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ShotRecord.h"
#include "game/model/StatManager.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "game/model/UnitBattleState.h"
#include "game/model/UnitEquipmentSummary.h"
#include "game/model/UnitOutfit.h"
#include "game/model/UnitStats.h"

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
};

// The input from its start as a fresh stream.
inline IntrusivePtr<BaseFile> FuzzStreamOf(const uint8_t* data, size_t size) {
  auto file = MakeIntrusive<MemoryFile>();
  if (size > 0) file->Write(data, static_cast<int32_t>(size));
  file->Seek(0, BaseFile::kSeekBegin);
  return IntrusivePtr<BaseFile>(file.get());
}

// Reads award counters, owned abilities and a stat manager, each from the start of the input; a manager
// that reads is written, read back, and its statistics, groups and text are built.
inline void ReadModelRecords(const uint8_t* data, size_t size, ModelItemsResult& result) {
  AwardCounters awards;
  if (awards.Read(FuzzStreamOf(data, size))) {
    for (int32_t id = -1; id <= 18; ++id) awards.GetLevel(id);
  }
  auto abilities = MakeIntrusive<AbilityStorage>();
  if (abilities->Read(FuzzStreamOf(data, size))) {
    for (const auto& [kind, amount] : abilities->GetAmounts()) abilities->GetValue(kind);
  }
  auto manager = MakeIntrusive<StatManager>(static_cast<int32_t>(size % 2));
  result.statsRead = manager->Read(FuzzStreamOf(data, size));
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
  if (container->Read(FuzzStreamOf(data, size))) {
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
  if (unit->Read(FuzzStreamOf(data, size))) {
    std::u16string hint;
    unit->BuildHint(hint, static_cast<int16_t>(size % 120), true);
  }
  UnitOutfit outfit;
  outfit.Read(FuzzStreamOf(data, size));
  UnitEquipmentSummary summary;
  ReadUnitEquipmentSummary(FuzzStreamOf(data, size), summary);
  UnitBattleState state;
  ReadUnitBattleState(FuzzStreamOf(data, size), state);
  ReadUnitAilments(FuzzStreamOf(data, size), state);
  std::array<int64_t, 3> triple{};
  ReadInt64Triple(FuzzStreamOf(data, size), triple);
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

  for (int32_t record = 0; record < 100000; ++record) {
    auto item = MakeIntrusive<Stuff>();
    if (!item->Read(stream)) break;
    ++result.items;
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
  return result;
}

// Loads the sample stuff family (run from the source root); false when nothing was found.
inline bool LoadSampleItems() { return !PrototypeRepository::Instance().ListIdsOfKind(1).empty(); }

}  // namespace qlx::fuzz
