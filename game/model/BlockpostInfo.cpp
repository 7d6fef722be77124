/*
 * Holds and decodes the state of an outpost, which comes in two shapes told apart by the battle
 * time: two fighting sides with players, or registered clans with names. Read decodes into a local
 * object and moves the parts over only once the record is complete. The settings are not in the
 * stream, so they are looked up by area id at the end.
 */
#include "game/model/BlockpostInfo.h"

#include <algorithm>
#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/BlockpostSettings.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/PlayerTagBlock.h"

namespace qlx {

namespace {

// uint16 m, then m names. False on a truncated list.
bool ReadNames(BaseFile& stream, std::set<std::string>& names) {
  uint16_t count = 0;
  stream >> count;
  for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
    std::string name;
    stream >> name;
    // Checked again after the read, so that a failed one adds no partial name. Repeated names
    // merge, so the set can end up smaller than count.
    if (!stream.HasReadError()) names.insert(std::move(name));
  }
  return !stream.HasReadError();
}

}  // namespace

BlockpostInfo::BlockpostInfo() { Reset(); }

BlockpostInfo::BlockpostInfo(const IntrusivePtr<LocationArea>& area) {
  Reset();
  if (!area) return;
  areaId = area->id;
  settings = area->blockpost;
}

BlockpostInfo::~BlockpostInfo() = default;

// Keeps areaId and settings. The player blocks are replaced, not emptied, so whoever still holds
// an old block keeps its contents.
void BlockpostInfo::Reset() {
  ownerClanId = 0;
  ownerCount = 0;
  battleTime = 0;
  sideClanIds = {};
  clans.clear();
  for (auto& names : registeredNames) names.clear();
  for (auto& side : sidePlayers) side = MakeIntrusive<PlayerTagBlock>();
}

bool BlockpostInfo::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  BlockpostInfo read;
  int16_t readArea = 0;
  int16_t readOwner = 0;
  stream >> readArea >> readOwner >> read.ownerCount >> read.battleTime;
  // The ids are signed in the stream and unsigned in the fields: −1 is stored as 65535, while the
  // area lookup below still gets −1.
  read.areaId = static_cast<uint16_t>(readArea);
  read.ownerClanId = static_cast<uint16_t>(readOwner);
  bool complete = !stream.HasReadError();
  if (complete && read.battleTime != 0) {
    for (size_t side = 0; side < 2 && complete; ++side) {
      int16_t clanId = 0;
      stream >> clanId;
      read.sideClanIds[side] = static_cast<uint16_t>(clanId);
      // The block can be used without a null check, because the constructor of read ran Reset,
      // which created both.
      complete = !stream.HasReadError() && read.sidePlayers[side]->Read(file);
    }
  } else if (complete) {
    uint16_t count = 0;
    stream >> count;
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
      int16_t clanId = 0;
      stream >> clanId;
      if (!stream.HasReadError()) read.clans.push_back(clanId);
    }
    complete = !stream.HasReadError() && ReadNames(stream, read.registeredNames[0]) &&
               ReadNames(stream, read.registeredNames[1]);
  }
  if (!complete) {
    LogLine(LogLevel::Error) << "BlockpostInfo::Read: truncated record";
    return false;
  }
  const IntrusivePtr<LocationArea> area = LocationManager::Instance().Find(readArea, false);
  read.settings = area ? area->blockpost : nullptr;
  areaId = read.areaId;
  ownerClanId = read.ownerClanId;
  ownerCount = read.ownerCount;
  battleTime = read.battleTime;
  sideClanIds = read.sideClanIds;
  sidePlayers = std::move(read.sidePlayers);
  clans = std::move(read.clans);
  registeredNames = std::move(read.registeredNames);
  settings = std::move(read.settings);
  return true;
}

bool BlockpostInfo::HasClan(int16_t clanId) const {
  return std::find(clans.begin(), clans.end(), clanId) != clans.end();
}

// Side 0 is asked first, so a name registered on both sides gives 0.
int32_t BlockpostInfo::FindRegisteredName(const std::string& name) const {
  if (registeredNames[0].count(name) != 0) return 0;
  if (registeredNames[1].count(name) != 0) return 1;
  return -1;
}

}  // namespace qlx
