#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanMedal.h"

namespace qlx {

class BaseFile;

// A clan's awards and their arrangement on the award board. Board order: order ascending, equal orders by
// id descending, so unplaced medals (negative orders) come first.
class ClanMedalList : public Counted {
 public:
  // uint16 count, then the medals; dates move onto the local clock (0 stays 0). False (this unchanged) on
  // a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // Dates go back onto the server's clock, so a read and a write give the received bytes back.
  void Write(const IntrusivePtr<BaseFile>& file) const;
  // A copy through the stream form that keeps the source dates; sets changed.
  void CopyFrom(const ClanMedalList& other);

  IntrusivePtr<ClanMedal> FindById(int32_t id) const;
  int32_t Count() const { return static_cast<int32_t>(medals.size()); }
  int32_t CountUnplaced() const;
  // Medals with from <= date <= to, appended to out when given.
  int32_t CollectInPeriod(int64_t from, int64_t to, std::vector<IntrusivePtr<ClanMedal>>* out) const;

  // Sorts into board order and renumbers: unplaced −u..−1, placed from 0 with gaps of exactly one.
  void Normalize();
  bool RemoveFromArrangement(int32_t id);
  bool OpenGap(int32_t id, bool before);
  bool CloseGap(int32_t id, bool before);
  // Moves medal a directly before (or after) medal b.
  bool MoveMedal(int32_t a, int32_t b, bool before);
  // Takes the orders of the medals with the same ids; sets changed and answers true when any changed.
  bool ApplyOrdersFrom(const std::vector<IntrusivePtr<ClanMedal>>& others);

  bool changed = false;
  std::vector<IntrusivePtr<ClanMedal>> medals;

 private:
  // The board position of the key pair (previous, current) of a gap operation, or −1.
  int32_t FindGapPair(int32_t id, bool before) const;
  int32_t IndexOf(int32_t id) const;
  void Shift(size_t from, size_t to, int32_t delta);
};

}  // namespace qlx
