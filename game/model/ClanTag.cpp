/*
 * Parses one clan's id, flags and name from a stream and turns them into display text. Read fills
 * local variables and assigns the members only once the stream has proved good, so a failed read
 * keeps the old values.
 */
#include "game/model/ClanTag.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/text/StripMarkup.h"

namespace qlx {

ClanTag::ClanTag(const IntrusivePtr<BaseFile>& file) {
  if (file) Read(file);
}

bool ClanTag::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  uint16_t readId = 0;
  uint8_t readFlags = 0;
  std::string readName;
  stream >> readId >> readFlags >> readName;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanTag::Read: truncated record";
    return false;
  }
  id = readId;
  flags = readFlags;
  name = std::move(readName);
  return true;
}

std::u16string ClanTag::GetIconMarkup() const { return u"#{clan" + WidenString(std::to_string(id)) + u"}"; }

std::u16string ClanTag::GetDisplayName() const {
  // Only the name is stripped; the icon code is joined on afterwards, because stripping the whole
  // text would remove it too.
  return GetIconMarkup() + u" " + StripAllMarkup(WidenString(name));
}

}  // namespace qlx
