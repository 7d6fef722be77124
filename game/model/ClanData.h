#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"
#include "game/model/ClanFeatures.h"
#include "game/model/UnitStats.h"

namespace qlx {

class BaseFile;
class ClanMedalList;
class StatManager;

inline constexpr std::array<std::string_view, 8> ClanStatisticNames = {
    "stat_champion1",   "stat_champion2",   "stat_chaintour",     "stat_chainwealth",
    "stat_totalwealth", "stat_weekoutpost", "stat_weekreshuffle", "boughtmembers"};
inline constexpr std::array<std::string_view, 5> ClanWeeklyNames = {
    "stat_weekagression", "stat_weekactivity", "stat_weekfamepool", "stat_weekmoneyspent",
    "stat_weekoutpostscore"};
inline constexpr std::array<std::string_view, 3> ClanDateNames = {"date_created", "date_attackblockpost",
                                                                  "date_memberchanged"};

// The full record of one clan.
class ClanData : public Counted {
 public:
  static constexpr int32_t kBoughtMembers = 7;
  static constexpr int32_t kDateCreated = 0;
  static constexpr int32_t kDateMemberChanged = 2;

  // "date_created" and "date_memberchanged" are local now.
  ClanData(int16_t id = 0, int64_t leaderId = 0, std::string name = {});
  ~ClanData() override;

  // The clan record; the short form keeps the leader id, description and medals. perkStats is recomputed.
  // False (this unchanged) on a truncated record, a failed stream or a failed nested record.
  bool Read(const IntrusivePtr<BaseFile>& file);

  int16_t GetId() const { return id; }
  int64_t GetLeaderId() const { return leaderId; }
  const std::u16string& GetDescription() const { return description; }
  // 0 for an index outside the statistics.
  int16_t GetStatistic(int32_t index) const;
  // "boughtmembers" + the max of the extra-members feature + 10, in 16 bits.
  int16_t GetMaxMembers() const;
  int32_t GetNextMemberCost() const;
  // Sets changed when the value differs; an index outside the dates is ignored.
  void SetDate(int32_t index, int64_t value);

  IntrusivePtr<ClanMedalList> medals;
  bool changed = false;
  IntrusivePtr<StatManager> perks;
  UnitStats perkStats{};
  ClanFeatures features;
  int16_t id = 0;
  int64_t leaderId = 0;
  uint8_t spare = 1;
  std::string name;
  std::u16string description;
  std::array<int16_t, 8> statistics{};
  std::array<int32_t, 5> weekly{};
  std::array<int64_t, 3> dates{};
};

}  // namespace qlx
