#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameResultSummary.h"

namespace qlx {

class BaseFile;
class PlayerTag;

// One row of the other players' results of a finished battle.
class GameResultItem : public Counted {
 public:
  GameResultItem() = default;
  ~GameResultItem() override;

  // A new tag in the brief form, then uint16 score, raw experience and value3. False (this unchanged) on a
  // truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);

  IntrusivePtr<PlayerTag> tag;
  uint16_t score = 0;
  uint16_t rawExperience = 0;
  uint16_t value3 = 0;
};

// The game result message: the summary, uint16 n and n rows. False (both unchanged) on a truncated body or
// a failed stream.
bool ReadGameResult(const IntrusivePtr<BaseFile>& file, GameResultSummary& summary,
                    std::vector<IntrusivePtr<GameResultItem>>& rows);

}  // namespace qlx
