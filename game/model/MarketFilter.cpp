/*
 * Checks listing passwords character by character and reads a search filter from a stream. Reading
 * works on a copy that is assigned back only when the whole record has arrived.
 */
#include "game/model/MarketFilter.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"

namespace qlx {

namespace {

bool IsControlOrSeparator(char16_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  // Both ends are included: the zero-width space 0x200B is refused, while 0x200C passes.
  if (c >= 0x2000 && c <= 0x200B) return true;
  switch (c) {
    case 0x0020:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsValidMarketPassword(std::u16string_view text) {
  for (char16_t c : text) {
    if (IsControlOrSeparator(c)) return false;
  }
  return true;
}

MarketFilter::~MarketFilter() = default;

bool MarketFilter::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // Copying this object, not starting from a default one, is what lets useModification and
  // byPassword survive the final assignment.
  MarketFilter read(*this);
  stream >> read.kind >> read.levelMin >> read.levelMax >> read.rankMin >> read.rankMax >>
      read.modification >> read.password >> read.page;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "MarketFilter::Read: truncated record";
    return false;
  }
  *this = read;
  return true;
}

}  // namespace qlx
