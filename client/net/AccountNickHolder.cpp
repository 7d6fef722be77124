/*
 * Keeps the nick list of one server reply and answers lookups and counts over it by walking the
 * list.
 */
#include "client/net/AccountNickHolder.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"

namespace qlx {

bool AccountNickHolder::Read(const IntrusivePtr<BaseFile>& file) {
  // Cleared before the null check, so a failed read never leaves nicks of an earlier reply.
  nicks_.clear();
  if (!file) return false;
  uint16_t count = 0;
  *file >> shortForm_ >> count;
  if (file->HasReadError()) return false;
  // The count only bounds the loop: the list grows with what the stream really holds.
  for (uint16_t i = 0; i < count; ++i) {
    auto nick = MakeIntrusive<AccountNick>();
    if (!nick->Read(file, shortForm_)) return false;
    nicks_.push_back(std::move(nick));
  }
  return true;
}

IntrusivePtr<AccountNick> AccountNickHolder::GetAt(int32_t index) const {
  // A negative index is refused before the cast to size_t, which would turn it into a huge one.
  if (index < 0 || index >= GetCount()) return nullptr;
  return nicks_[static_cast<size_t>(index)];
}

int32_t AccountNickHolder::CountFlagged(uint16_t mask) const {
  int32_t count = 0;
  for (const auto& nick : nicks_) count += (nick->flags & mask) != 0 ? 1 : 0;
  return count;
}

int32_t AccountNickHolder::CountUnmarked() const {
  int32_t count = 0;
  for (const auto& nick : nicks_) count += nick->state == 0 ? 1 : 0;
  return count;
}

}  // namespace qlx
