#pragma once

#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PlayerTagList.h"

namespace qlx {

class BaseFile;

// A plain list of tags in stream order (tops, clan battles, outposts, clan members).
class PlayerTagBlock : public Counted {
 public:
  PlayerTagBlock() = default;
  // Reads the block when a stream is given.
  explicit PlayerTagBlock(const IntrusivePtr<BaseFile>& file);

  // bool brief, uint16 count, then the tags in that form. False (this unchanged) on a truncated record
  // or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // The first tag whose nick equals the key exactly, or null.
  IntrusivePtr<PlayerTag> FindByNick(const std::string& key) const;

  PlayerTagList tags;
};

}  // namespace qlx
