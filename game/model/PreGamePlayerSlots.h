#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class BaseFile;
class PlayerTag;

// Team sizes by team 1..10: team t owns the consecutive slots after those of teams 1..t−1; 0: no team.
using TeamSizes = std::array<int8_t, 10>;

// The ten player slots of a game being prepared.
struct PreGamePlayerSlots {
  static constexpr int32_t kSlots = 10;

  // Ten state bytes (−1 closed, 0 free, 1 taken: a full tag and a uint32 value follow; 2 or more is kept
  // and reads nothing), then ten ready bools. Tags of slots no longer taken are released. False (this
  // unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // −1 closed or outside 0..9, 0 free, 1 taken (any other non-zero state).
  int32_t GetSlotState(int32_t slot) const;
  // Two or more teams have a free or taken slot other than exceptSlot.
  bool HasTwoOpenTeams(int32_t exceptSlot, const TeamSizes& teamSizes) const;
  // The number of distinct teams of the taken slots (a slot beyond all teams counts as team 0).
  int32_t CountTeams(const TeamSizes& teamSizes) const;

  std::array<int64_t, kSlots> states{};
  std::array<IntrusivePtr<PlayerTag>, kSlots> tags{};
  std::array<bool, kSlots> ready{};
  std::array<uint32_t, kSlots> values{};
};

// The team (1..10) whose slots hold the slot; 0 beyond all teams or for a negative slot.
int8_t PreGameTeamOfSlot(int32_t slot, const TeamSizes& teamSizes);
// The first and last slot of the team; false for a team outside 1..10 or of size 0.
bool PreGameTeamSlotRange(int32_t team, const TeamSizes& teamSizes, int32_t& first, int32_t& last);

}  // namespace qlx
