/*
 * Carries one clan award between the stream, the award board and the hint text. Dates are held on
 * the local clock and converted in Read and Write, while protoId leads to the prototype through
 * FindProto and to the name, icon and hint through the award text functions. A change of order
 * goes through SetOrder, which records it in dirty.
 */
#include "game/model/ClanMedal.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ClanAwardTexts.h"
#include "game/model/ClanMedalProto.h"
#include "game/model/ModelHooks.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/ServerTime.h"

namespace qlx {

namespace {

constexpr uint32_t kFlagShowIds = 0x80;

}  // namespace

// Defined here because the header only forward-declares the class that the proto pointer refers
// to.
ClanMedal::ClanMedal() = default;

ClanMedal::~ClanMedal() = default;

// The date is stored as given, without the clock conversion that Read makes, so callers pass local
// time.
ClanMedal::ClanMedal(int32_t id, int32_t protoId, int64_t date, int16_t order)
    : id(id), protoId(protoId), date(date), order(order) {
  FindProto();
}

void ClanMedal::FindProto() {
  // Cleared first, so a changed protoId can't leave the former prototype in place. Id 0 means no
  // prototype and raises no warning.
  proto = nullptr;
  if (protoId == 0) return;
  proto = PrototypeRepository::Instance().FindClanMedal(static_cast<int16_t>(protoId));
  if (!proto) LogLine(LogLevel::Warning) << "Clan Award prototype not found! ID: " << protoId;
}

bool ClanMedal::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  int32_t readId = 0;
  int16_t readProto = 0;
  int16_t readOrder = 0;
  int64_t readDate = 0;
  stream >> readId >> readProto >> readOrder >> readDate;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanMedal::Read: truncated record";
    return false;
  }
  id = readId;
  protoId = readProto;
  order = readOrder;
  date = ToLocalTime(readDate);
  // The order has just come from the stream, so there is no local change to record.
  dirty = false;
  FindProto();
  return true;
}

void ClanMedal::Write(const IntrusivePtr<BaseFile>& file) const {
  if (!file) return;
  *file << id << static_cast<int16_t>(protoId) << order << ToServerTime(date);
}

void ClanMedal::SetOrder(int16_t value) {
  // Renumbering to the same order must not set dirty, since the list's Normalize calls this for
  // every medal.
  if (order == value) return;
  order = value;
  dirty = true;
}

std::u16string ClanMedal::GetName() const { return Localize(ClanAwardNameKey(protoId)); }

std::u16string ClanMedal::GetIconMarkup(bool large) const { return ClanAwardIconMarkup(protoId, large); }

std::u16string ClanMedal::BuildHint() const {
  const std::u16string dateText = WidenString(FormatDateTime(static_cast<uint64_t>(date), true, false, 0));
  std::u16string hint = FormatText(u"#[*0]%s\n#[*0]#[@1]%s\n#[*0]#[@0]%s\n#[*0]#[@0]#{!0xFF33FFFF}(%s)",
                                   {GetIconMarkup(true), GetName(), ClanAwardHintText(protoId), dateText});
  // The id line appears only while this bit is set in the player flags.
  if ((ModelHooksRegistry::Get().PlayerFlags() & kFlagShowIds) != 0) {
    hint += FormatText(u"\n#{!0xFF999999}ProtoID: %d, ID: %d, Order: %d",
                       {protoId, id, static_cast<int32_t>(order)});
  }
  return hint;
}

}  // namespace qlx
