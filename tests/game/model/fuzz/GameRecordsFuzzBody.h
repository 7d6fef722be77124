#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/files/BaseFile.h"
#include "engine/core/files/MemoryFile.h"
#include "game/model/AreaState.h"
#include "game/model/BlockpostInfo.h"
#include "game/model/ClanBattleTagBlock.h"
#include "game/model/ClanDiplomacyTagBlock.h"
#include "game/model/GameParams.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/GameResultItem.h"
#include "game/model/GameResultSummary.h"
#include "game/model/PlayerItem.h"
#include "game/model/PreGamePlayerSlots.h"
#include "tests/support/MemoryFileOf.h"

namespace qlx::fuzz {

// What the game records' readers did with one input.
struct GameRecordsResult {
  bool paramsRead = false;
  bool paramsRoundTrips = true;  // a GameParams that read survived Write, then Read, unchanged
  bool slotsRead = false;
  bool entryRead = false;
  bool gameResultRead = false;
  bool blockpostRead = false;
  bool battlesRead = false;  // a clan battle block read and built every record's hints
};

// The stream form of the parameters.
inline std::vector<uint8_t> GameParamsBytes(const GameParams& params) {
  auto file = MakeIntrusive<MemoryFile>();
  params.Write(IntrusivePtr<BaseFile>(file.get()));
  const uint8_t* bytes = file->GetData();
  return bytes ? std::vector<uint8_t>(bytes, bytes + file->GetSize()) : std::vector<uint8_t>();
}

// Reads game headers, parameters, pre-game slots, a player entry, a game result, area states, an outpost,
// and both clan blocks, each from the start of the input; parameters that read go through Write and Read
// again, and a clan battle block that reads builds the hints of its records.
inline GameRecordsResult ReadGameRecords(const uint8_t* data, size_t size) {
  GameRecordsResult result;
  GameParamsHeader header;
  header.Read(test::StreamOf(data, size));
  GameParams params;
  result.paramsRead = params.Read(test::StreamOf(data, size));
  if (result.paramsRead) {
    const std::vector<uint8_t> written = GameParamsBytes(params);
    GameParams again;
    if (!again.Read(test::StreamOf(written.data(), written.size())) || GameParamsBytes(again) != written)
      result.paramsRoundTrips = false;
  }
  AreaState area;
  area.Read(test::StreamOf(data, size));
  GameResultSummary summary;
  summary.Read(test::StreamOf(data, size));
  ClanDiplomacyTagBlock diplomacy;
  diplomacy.Read(test::StreamOf(data, size));
  PreGamePlayerSlots slots;
  result.slotsRead = slots.Read(test::StreamOf(data, size));
  if (result.slotsRead) slots.CountTeams(TeamSizes{3, 3, 4});
  PlayerItem entry(nullptr);
  result.entryRead = entry.Read(test::StreamOf(data, size));
  std::vector<IntrusivePtr<GameResultItem>> rows;
  result.gameResultRead = ReadGameResult(test::StreamOf(data, size), summary, rows);
  BlockpostInfo blockpost;
  result.blockpostRead = blockpost.Read(test::StreamOf(data, size));
  ClanBattleTagBlock battles;
  if (battles.Read(test::StreamOf(data, size))) {
    for (const auto& battle : battles.tags) {
      battle->BuildHint(false);
      battle->BuildHint(true);
    }
    result.battlesRead = true;
  }
  return result;
}

}  // namespace qlx::fuzz
