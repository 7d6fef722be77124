/*
 * Keeps tags in a set sorted for display and rebuilds, updates and searches it. PlayerTagOrder
 * supplies the order and carries the sort mode, so a new mode means a new set. The set holds
 * pointers and does not notice when a tag's state, flags or nick change; Update puts such a tag in
 * its new place.
 */
#include "game/model/PlayerTagSortedBlock.h"

#include <algorithm>
#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"

namespace qlx {

namespace {

// -1 when a comes first by the key, 1 when b does, 0 when the key does not tell them apart.
int32_t FirstByKey(bool aFirst, bool bFirst) {
  if (aFirst == bFirst) return 0;
  return aFirst ? -1 : 1;
}

}  // namespace

// Each key is consulted only when the earlier ones tie: not offline, not banned, in
// kStateLocation, then the key of the mode, and last the nick regardless of case. An online banned
// player thus stands below the online unbanned ones but above everyone offline.
bool PlayerTagOrder::operator()(const IntrusivePtr<PlayerTag>& a, const IntrusivePtr<PlayerTag>& b) const {
  int32_t order =
      FirstByKey(a->locationState != PlayerTag::kStateOffline, b->locationState != PlayerTag::kStateOffline);
  // Negated because FirstByKey puts the true side first.
  if (order == 0) order = FirstByKey(!a->IsBanned(), !b->IsBanned());
  if (order == 0)
    order = FirstByKey(a->locationState == PlayerTag::kStateLocation,
                       b->locationState == PlayerTag::kStateLocation);
  if (order == 0 && mode_ == 0) order = FirstByKey(a->IsModerator(), b->IsModerator());
  if (order == 0 && mode_ == 1) {
    order = FirstByKey(a->IsClanLeader(), b->IsClanLeader());
    if (order == 0 && a->outfit && b->outfit && a->outfit->time != b->outfit->time)
      order = a->outfit->time > b->outfit->time ? -1 : 1;
  }
  if (order != 0) return order < 0;
  return ToUpper(a->nick) < ToUpper(b->nick);
}

PlayerTagSortedBlock::PlayerTagSortedBlock(const IntrusivePtr<BaseFile>& file) {
  if (file) Read(file);
}

bool PlayerTagSortedBlock::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint16_t count = 0;
  stream >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerTagSortedBlock::Read: truncated record";
    return false;
  }
  // Takes over the present comparator, so reading a new block keeps the chosen sort mode.
  TagSet read{tags_.key_comp()};
  for (uint32_t i = 0; i < count; ++i) {
    auto tag = MakeIntrusive<PlayerTag>();
    if (!tag->Read(file, false)) return false;
    // The set drops a tag that ties with one already in it, so the size can end up below count.
    read.insert(std::move(tag));
  }
  tags_ = std::move(read);
  return true;
}

void PlayerTagSortedBlock::Update(const IntrusivePtr<PlayerTag>& tag) {
  if (!tag) return;
  // The old entry must go first: with a changed state the new tag would sort elsewhere and the
  // nick would appear twice.
  RemoveByNick(tag->nick);
  Insert(tag);
}

bool PlayerTagSortedBlock::RemoveByNick(const std::string& key) {
  // A linear search, since the set is not ordered by nick alone.
  const auto found =
      std::find_if(tags_.begin(), tags_.end(), [&key](const auto& tag) { return tag->nick == key; });
  if (found == tags_.end()) return false;
  tags_.erase(found);
  return true;
}

IntrusivePtr<PlayerTag> PlayerTagSortedBlock::FindByNick(const std::string& key) const {
  // Lowered once, outside the loop; the match ignores case.
  const std::string lowerKey = ToLower(key);
  for (const auto& tag : tags_) {
    if (ToLower(tag->nick) == lowerKey) return tag;
  }
  return nullptr;
}

IntrusivePtr<PlayerTag> PlayerTagSortedBlock::FindClanLeader() const {
  for (const auto& tag : tags_) {
    if (tag->clanRole == PlayerTag::kRoleLeader) return tag;
  }
  return nullptr;
}

IntrusivePtr<PlayerTag> PlayerTagSortedBlock::At(int32_t n) const {
  if (n < 0 || static_cast<size_t>(n) >= tags_.size()) return nullptr;
  // Walks n steps from the start, as set iterators cannot jump.
  return *std::next(tags_.begin(), n);
}

bool PlayerTagSortedBlock::Insert(const IntrusivePtr<PlayerTag>& tag) {
  if (!tag) return false;
  // False also when an equally ranked tag is already present.
  return tags_.insert(tag).second;
}

void PlayerTagSortedBlock::SetSortMode(int32_t mode) {
  TagSet resorted{PlayerTagOrder(mode)};
  // The same tag objects are shared with the new set, not copied.
  for (const auto& tag : tags_) resorted.insert(tag);
  tags_ = std::move(resorted);
}

}  // namespace qlx
