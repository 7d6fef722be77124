#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/PlayerTag.h"

namespace qlx {

class BaseFile;

// The order of a sorted block: online before offline, not banned before banned, in the location first;
// then by mode (0: moderators first; 1: the clan leader first, then the later outfit time); then the nicks
// in upper case, as bytes.
class PlayerTagOrder {
 public:
  explicit PlayerTagOrder(int32_t mode = 0) : mode_(mode) {}
  bool operator()(const IntrusivePtr<PlayerTag>& a, const IntrusivePtr<PlayerTag>& b) const;
  int32_t GetMode() const { return mode_; }

 private:
  int32_t mode_;
};

// An ordered set of tags: the players of the current location, the members of a clan. A tag equal to
// one already held under the order is not added.
class PlayerTagSortedBlock : public Counted {
 public:
  using TagSet = std::set<IntrusivePtr<PlayerTag>, PlayerTagOrder>;

  PlayerTagSortedBlock() = default;
  // Reads the block when a stream is given.
  explicit PlayerTagSortedBlock(const IntrusivePtr<BaseFile>& file);

  // uint16 count, then full-form tags. False (this unchanged) on a truncated record or a failed stream.
  bool Read(const IntrusivePtr<BaseFile>& file);
  // Removes the tag of the same nick (exactly), then inserts the new one.
  void Update(const IntrusivePtr<PlayerTag>& tag);
  // Removes the first tag whose nick equals the key exactly; true when one was removed.
  bool RemoveByNick(const std::string& key);
  // The first tag whose nick equals the key in any letter case, or null.
  IntrusivePtr<PlayerTag> FindByNick(const std::string& key) const;
  // The first tag with role 7, or null.
  IntrusivePtr<PlayerTag> FindClanLeader() const;
  // The n-th tag in order, or null when n is negative or not below the count.
  IntrusivePtr<PlayerTag> At(int32_t n) const;
  // False when an equal tag is held already.
  bool Insert(const IntrusivePtr<PlayerTag>& tag);

  int32_t GetSortMode() const { return tags_.key_comp().GetMode(); }
  // Re-sorts the held tags under the new mode.
  void SetSortMode(int32_t mode);
  const TagSet& GetTags() const { return tags_; }
  size_t Size() const { return tags_.size(); }

 private:
  TagSet tags_{PlayerTagOrder(0)};
};

}  // namespace qlx
