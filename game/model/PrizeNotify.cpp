/*
 * Gives prize sources their names and reads a prize record. Read collects the fields in locals,
 * checks the stream once and only then assigns them; it leaves the stuff pointer as it was.
 */
#include "game/model/PrizeNotify.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "game/model/Stuff.h"

namespace qlx {

std::string_view PrizeSourceName(int32_t source) {
  // The default source -1 ends here with an empty name.
  if (source < 0 || static_cast<size_t>(source) >= PrizeSourceNames.size()) return {};
  return PrizeSourceNames[static_cast<size_t>(source)];
}

PrizeNotify::PrizeNotify(int32_t sourceValue, int32_t awardIdValue, int32_t awardLevelValue)
    : source(sourceValue), awardId(awardIdValue), awardLevel(awardLevelValue) {}

// Defined where Stuff.h is included, so the stuff pointer is released with the full type known.
PrizeNotify::~PrizeNotify() = default;

bool PrizeNotify::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  // Source and ability kind are 16 bits wide in the record but 32 in the object, so they need
  // locals of the record's width to keep the later fields aligned.
  int16_t readSource = 0;
  int32_t readAwardId = 0;
  int32_t readAwardLevel = 0;
  int64_t readStuffId = 0;
  int16_t readAbilityKind = 0;
  int16_t readAbilityCount = 0;
  int32_t readMoney = 0;
  int16_t readExperience = 0;
  stream >> readSource >> readAwardId >> readAwardLevel >> readStuffId >> readAbilityKind >>
      readAbilityCount >> readMoney >> readExperience;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "PrizeNotify::Read: truncated record";
    return false;
  }
  source = readSource;
  awardId = readAwardId;
  awardLevel = readAwardLevel;
  stuffId = readStuffId;
  abilityKind = readAbilityKind;
  abilityCount = readAbilityCount;
  money = readMoney;
  experience = readExperience;
  return true;
}

}  // namespace qlx
