/*
 * Caches clan tags in a list and answers name lookups by searching it from the front. Read builds
 * a separate list and moves it in only when every tag was read, so a record that breaks off midway
 * leaves the earlier cache intact. GetClanText goes through Find, so id 0 and unknown ids both
 * give empty text.
 */
#include "game/model/ClanTagBlock.h"

#include <algorithm>

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

ClanTagBlock::ClanTagBlock(const IntrusivePtr<BaseFile>& file) {
  if (file) Read(file);
}

bool ClanTagBlock::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int16_t count = 0;
  stream >> count;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanTagBlock::Read: truncated record";
    return false;
  }
  std::vector<IntrusivePtr<ClanTag>> read;
  for (int32_t i = 0; i < count; ++i) {
    auto tag = MakeIntrusive<ClanTag>();
    if (!tag->Read(file)) return false;
    read.push_back(std::move(tag));
  }
  tags = std::move(read);
  return true;
}

IntrusivePtr<ClanTag> ClanTagBlock::Find(uint16_t id) const {
  if (id == 0) return nullptr;
  // Add accepts a tag whose id is already listed; the one nearer the front is then the one found.
  for (const auto& tag : tags) {
    if (tag->id == id) return tag;
  }
  return nullptr;
}

bool ClanTagBlock::Remove(uint16_t id) {
  const auto found = std::find_if(tags.begin(), tags.end(), [id](const auto& tag) { return tag->id == id; });
  if (found == tags.end()) return false;
  // Erases the first match only, so a second tag with the same id would be found from then on.
  tags.erase(found);
  return true;
}

void ClanTagBlock::Add(IntrusivePtr<ClanTag> tag) {
  if (tag) tags.push_back(std::move(tag));
}

std::u16string ClanTagBlock::GetClanText(uint16_t id, bool withIcon) const {
  const IntrusivePtr<ClanTag> tag = Find(id);
  if (!tag) return {};
  return withIcon ? tag->GetDisplayName() : StripAllMarkup(WidenString(tag->name));
}

}  // namespace qlx
