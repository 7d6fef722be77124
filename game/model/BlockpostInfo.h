#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class BlockpostSettings;
class LocationArea;
class PlayerTagBlock;

// The state of one outpost: its owner, the battle's time and sides, or while clans register, the clans
// and the names registered on each side.
class BlockpostInfo : public Counted {
 public:
  // Reset; with an area, its id and outpost settings.
  BlockpostInfo();
  explicit BlockpostInfo(const IntrusivePtr<LocationArea>& area);
  ~BlockpostInfo() override;

  // Owner, count, time and sides 0, clans and names emptied, two new empty player lists.
  void Reset();
  // int16 area, owner and count, int64 battle time; with a time the two sides (int16 clan and a player
  // block each), else the clans and the two name sets. Settings come from the registry. False (this
  // unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  bool HasClan(int16_t clanId) const;
  // 0 or 1: the side whose names hold the name; −1 for none.
  int32_t FindRegisteredName(const std::string& name) const;

  uint16_t areaId = 0;
  uint16_t ownerClanId = 0;  // 0: none
  int16_t ownerCount = 0;
  int64_t battleTime = 0;  // 0 while clans register
  std::array<uint16_t, 2> sideClanIds{};
  std::array<IntrusivePtr<PlayerTagBlock>, 2> sidePlayers;
  std::vector<int16_t> clans;
  std::array<std::set<std::string>, 2> registeredNames;
  IntrusivePtr<BlockpostSettings> settings;  // null for an unknown area or one that is not an outpost
};

}  // namespace qlx
