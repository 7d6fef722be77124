/*
 * Reads a counted run of tags, all in the one form chosen by a leading flag, and finds them by
 * nick.
 */
#include "game/model/PlayerTagBlock.h"

#include <utility>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

PlayerTagBlock::PlayerTagBlock(const IntrusivePtr<BaseFile>& file) {
  // The result is dropped, so after a failed read the block is simply empty.
  if (file) Read(file);
}

bool PlayerTagBlock::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  bool brief = false;
  uint16_t count = 0;
  stream >> brief >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PlayerTagBlock::Read: truncated record";
    return false;
  }
  PlayerTagList read;
  // Tags are read one by one: the count never sizes anything.
  for (uint32_t i = 0; i < count; ++i) {
    auto tag = MakeIntrusive<PlayerTag>();
    // One bad tag rejects the whole block; the tags read so far go with the local list.
    if (!tag->Read(file, brief)) return false;
    read.items.push_back(std::move(tag));
  }
  tags = std::move(read);
  return true;
}

// Case matters here, unlike in PlayerTagSortedBlock::FindByNick.
IntrusivePtr<PlayerTag> PlayerTagBlock::FindByNick(const std::string& key) const {
  for (const auto& tag : tags.items) {
    if (tag->nick == key) return tag;
  }
  return nullptr;
}

}  // namespace qlx
