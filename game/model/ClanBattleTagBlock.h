#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanBattleTag.h"

namespace qlx {

class BaseFile;

// A clan's fame records in the order read.
class ClanBattleTagBlock : public Counted {
 public:
  // uint16 count, then the records. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The first record against the clan, or null.
  IntrusivePtr<ClanBattleTag> FindByClan(int16_t clanId) const;
  int32_t SumScores() const;
  // The sum of the penalties' scores.
  int32_t SumPenaltyScores() const;

  std::vector<IntrusivePtr<ClanBattleTag>> tags;
};

}  // namespace qlx
