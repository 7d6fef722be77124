#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Vector3f.h"

namespace qlx {

class ClanDiplomacyTagBlock;
class ClanTagBlock;

// The clan screen's diplomacy page over plain inputs: the list of relations, its counter, the entry the
// panel acts on and the panel's buttons.
inline constexpr int32_t kDiplomacyProposalCount = 5;
inline constexpr int8_t kDiplomacyNeutral = 0;
inline constexpr int8_t kDiplomacyWar = 1;
inline constexpr int8_t kDiplomacyAlliance = 2;
// An alliance is left for neutrality no sooner than seven days (file-time units) after it began.
inline constexpr int64_t kAllianceBindingSpan = 6'048'000'000'000;
// Yellow: the own clan's row in another clan's list.
inline constexpr char16_t kOwnDiplomacyRowColor[] = u"#{!0xFFFFFF00}";

// A non-member's view: the shown clan's entry for the own clan follows the own clan's entry for the
// shown clan (removed, copied or added). Nothing without an own clan.
void ReconcileShownDiplomacy(ClanDiplomacyTagBlock& shown, const ClanDiplomacyTagBlock& own,
                             int16_t ownClanId, int16_t shownClanId);

struct DiplomacyRow {
  int16_t clanId = 0;
  int8_t state = 0;
  int64_t time = 0;  // server time
  std::u16string text;
};
struct DiplomacyList {
  std::vector<DiplomacyRow> rows;
  int32_t alliances = 0;
  int32_t wars = 0;
};
// The localised name of a state; a state outside 0..4 shows its number after the key.
std::u16string DiplomacyStateText(int32_t state);
// The relations by state descending, equal states by clan id; clans the tag block does not know are left
// out and not counted.
DiplomacyList BuildDiplomacyList(const ClanDiplomacyTagBlock& block, const ClanTagBlock* clans,
                                 int16_t ownClanId);
// The row's hint: the entry's time on the local clock as a date; empty without a time.
std::u16string DiplomacyRowHint(int64_t serverTime);

// The entry the panel acts on.
struct DiplomacyEntry {
  int16_t clanId = 0;
  int8_t state = 0;
  int64_t time = 0;  // server time
};
// A member: the selected row's entry in the shown block, none without a selection. Otherwise the own
// block's entry for the shown clan, or neutrality.
std::optional<DiplomacyEntry> ChooseDiplomacyEntry(bool isMember, std::optional<int16_t> selectedClan,
                                                   const ClanDiplomacyTagBlock* shown,
                                                   const ClanDiplomacyTagBlock* own, int16_t shownClanId);

// A member of the shown clan as the answer check sees it.
struct DiplomacyMember {
  int32_t role = 0;
  bool offline = false;
};
// The other clan can answer a proposal while a leader or a diplomat of it is not offline.
bool DiplomacyCanAnswer(const std::vector<DiplomacyMember>& members);

struct DiplomacyPanelFacts {
  int32_t state = 0;
  int64_t localTime = 0;  // the entry's time on the local clock, 0 for none
  int64_t localNow = 0;
  std::set<int64_t> own2;
  std::set<int64_t> own1;
  std::set<int64_t> shown2;
  std::set<int64_t> shown1;
  bool canAnswer = true;
  const ClanTagBlock* clans = nullptr;
};
struct DiplomacyButton {
  bool shown = false;
  bool enabled = false;
  std::u16string hint;
  Vector3f position;
};
using DiplomacyButtons = std::array<DiplomacyButton, kDiplomacyProposalCount>;
// The proposals offered from the entry's state, each enabled or carrying its error hint; the shown ones
// stacked at y -100, -50, 0 and on.
DiplomacyButtons PlanDiplomacyButtons(const DiplomacyPanelFacts& facts);

}  // namespace qlx
