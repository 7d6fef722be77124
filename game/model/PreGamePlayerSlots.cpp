/*
 * Reads the ten player slots from a stream and answers questions about their teams. Read fills a
 * copy and assigns it only on success, and the queries look at slots through GetSlotState, which
 * folds the raw state to -1, 0 or 1. A slot's team is not stored: it is worked out on each call
 * from running sums of the team sizes.
 */
#include "game/model/PreGamePlayerSlots.h"

#include <set>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/PlayerTag.h"

namespace qlx {

bool PreGamePlayerSlots::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  PreGamePlayerSlots read(*this);
  read.states.fill(0);
  read.values.fill(0);
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    int8_t state = 0;
    stream >> state;
    if (stream.HasReadError()) break;
    read.tags[slot] = nullptr;
    read.states[slot] = state;
    // Only state 1 is followed by a tag and a value; after another state the next byte is already
    // the next slot's state.
    if (state != 1) continue;
    auto tag = MakeIntrusive<PlayerTag>();
    if (!tag->Read(file, false)) return false;
    read.tags[slot] = tag;
    stream >> read.values[slot];
  }
  for (bool& flag : read.ready) stream >> flag;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PreGamePlayerSlots::Read: truncated record";
    return false;
  }
  *this = read;
  return true;
}

int32_t PreGamePlayerSlots::GetSlotState(int32_t slot) const {
  if (slot < 0 || slot >= kSlots) return -1;
  const int64_t state = states[static_cast<size_t>(slot)];
  if (state == -1) return -1;
  // A state of 2 counts as taken too, although Read leaves its tag null.
  return state == 0 ? 0 : 1;
}

bool PreGamePlayerSlots::HasTwoOpenTeams(int32_t exceptSlot, const TeamSizes& teamSizes) const {
  int32_t open = 0;
  for (int32_t team = 1; team <= kSlots; ++team) {
    int32_t first = 0;
    int32_t last = 0;
    if (!PreGameTeamSlotRange(team, teamSizes, first, last)) continue;
    for (int32_t slot = first; slot <= last; ++slot) {
      if (slot != exceptSlot && GetSlotState(slot) >= 0) {
        ++open;
        // One usable slot is enough; going on would count the same team again.
        break;
      }
    }
  }
  return open >= 2;
}

int32_t PreGamePlayerSlots::CountTeams(const TeamSizes& teamSizes) const {
  std::set<int8_t> teams;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    if (GetSlotState(slot) == 1) teams.insert(PreGameTeamOfSlot(slot, teamSizes));
  }
  return static_cast<int32_t>(teams.size());
}

int8_t PreGameTeamOfSlot(int32_t slot, const TeamSizes& teamSizes) {
  if (slot < 0) return 0;
  int32_t total = 0;
  for (int32_t team = 1; team <= 10; ++team) {
    total += teamSizes[static_cast<size_t>(team - 1)];
    // With sizes 2 and 3 the sums are 2 and 5, so slot 2 belongs to team 2. A team of size 0 does
    // not raise the sum and is passed over.
    if (total > slot) return static_cast<int8_t>(team);
  }
  return 0;
}

bool PreGameTeamSlotRange(int32_t team, const TeamSizes& teamSizes, int32_t& first, int32_t& last) {
  if (team - 1 < 0 || team - 1 > 9) return false;
  const int32_t size = teamSizes[static_cast<size_t>(team - 1)];
  // On false, first and last keep the caller's values.
  if (size == 0) return false;
  first = 0;
  for (int32_t t = 0; t < team - 1; ++t) first += teamSizes[static_cast<size_t>(t)];
  last = first + size - 1;
  return true;
}

}  // namespace qlx
