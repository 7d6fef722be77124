/*
 * Holds the record of one clan, decodes it from a stream and derives values such as the member
 * limit from its fields. Read first decodes everything into locals, with the nested records taking
 * their parts from the same stream in a fixed order, and assigns the members only after the last
 * part succeeded. The perk stats are then rebuilt from the new perks. SetDate marks the record as
 * changed, while Read leaves that flag as it was.
 */
#include "game/model/ClanData.h"

#include "engine/core/files/BaseFile.h"
#include "engine/core/files/ByteStream.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/FileTime.h"
#include "game/model/ClanMedalList.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

constexpr int32_t kExtraMembersFeature = 19;
constexpr int32_t kBaseMembers = 10;
constexpr int32_t kMemberPrice = 10000;

}  // namespace

ClanData::ClanData(int16_t id, int64_t leaderId, std::string name)
    : medals(MakeIntrusive<ClanMedalList>()),
      perks(MakeIntrusive<StatManager>(StatManager::kClanOwner)),
      id(id),
      leaderId(leaderId),
      name(std::move(name)) {
  // Taken once, so that both dates start out equal.
  const auto now = static_cast<int64_t>(GetFileTimeNow(true));
  dates[kDateCreated] = now;
  dates[kDateMemberChanged] = now;
}

ClanData::~ClanData() = default;

bool ClanData::Read(const IntrusivePtr<BaseFile>& file) {
  if (!file || file->HasReadError()) return false;
  BaseFile& stream = *file;
  bool shortForm = false;
  int16_t readId = 0;
  uint8_t readSpare = 0;
  std::string readName;
  std::array<int16_t, 8> readStatistics{};
  std::array<int32_t, 5> readWeekly{};
  std::array<int64_t, 3> readDates{};
  stream >> shortForm >> readId >> readSpare >> readName;
  for (int16_t& value : readStatistics) stream >> value;
  for (int32_t& value : readWeekly) stream >> value;
  for (int64_t& value : readDates) stream >> value;
  if (stream.HasReadError()) {
    LogLine(LogLevel::Error) << "ClanData::Read: truncated record";
    return false;
  }
  ClanFeatures readFeatures;
  if (!readFeatures.Read(stream)) return false;
  // These start from the current values, so the short form, which lacks them, assigns them back
  // unchanged and keeps the same medal list object.
  int64_t readLeader = leaderId;
  std::u16string readDescription = description;
  IntrusivePtr<ClanMedalList> readMedals = medals;
  if (!shortForm) {
    stream >> readLeader >> readDescription;
    if (stream.HasReadError()) {
      LogLine(LogLevel::Error) << "ClanData::Read: truncated record";
      return false;
    }
    readMedals = MakeIntrusive<ClanMedalList>();
    if (!readMedals->Read(file)) return false;
  }
  // Both forms carry the perks. They are read into a new manager, so a failure here leaves the
  // current one untouched.
  auto readPerks = MakeIntrusive<StatManager>(StatManager::kClanOwner);
  if (!readPerks->Read(file)) return false;

  id = readId;
  spare = readSpare;
  name = std::move(readName);
  statistics = readStatistics;
  weekly = readWeekly;
  dates = readDates;
  features = readFeatures;
  leaderId = readLeader;
  description = std::move(readDescription);
  medals = std::move(readMedals);
  perks = std::move(readPerks);
  // Has to follow the assignment of perks, from which the stats are computed.
  perkStats.Clear();
  ComputeUnitStats(*perks, perkStats, 1);
  return true;
}

int16_t ClanData::GetStatistic(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(statistics.size())) return 0;
  return statistics[static_cast<size_t>(index)];
}

int16_t ClanData::GetMaxMembers() const {
  // With 3 bought members and a feature max of 5 this is 3 + 5 + 10 = 18.
  return static_cast<int16_t>(statistics[kBoughtMembers] + features.pairs[kExtraMembersFeature].max +
                              kBaseMembers);
}

int32_t ClanData::GetNextMemberCost() const {
  // The price grows with the members already bought: the first costs 20000, and after 3 the next
  // costs 50000.
  return (static_cast<int32_t>(statistics[kBoughtMembers]) + 2) * kMemberPrice;
}

void ClanData::SetDate(int32_t index, int64_t value) {
  if (index < 0 || index >= static_cast<int32_t>(dates.size())) return;
  if (dates[static_cast<size_t>(index)] == value) return;
  dates[static_cast<size_t>(index)] = value;
  changed = true;
}

}  // namespace qlx
