#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/base/Counted.h"
#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class Competitor;
class Match;
class Tournament;

// One entry of the competitor list.
class CompetitorItem : public Counted {
 public:
  static constexpr int32_t kStatusFirst = 5;
  static constexpr int32_t kStatusSecond = 4;
  static constexpr int32_t kStatusInPlay = 3;
  static constexpr int32_t kStatusOut = 2;

  int16_t index = 0;
  IntrusivePtr<Competitor> competitor;
  IntrusivePtr<Competitor> opponent;  // empty when none
  int32_t round = -1;                 // of the latest match, -1 without one
  IntrusivePtr<Match> match;
  int32_t status = kStatusInPlay;
};

// The list order: status, round, ranking value (ranking mode) or opponent and time slot, the upper-cased
// nick, then the index so that equal nicks keep every competitor.
struct CompetitorItemLess {
  bool rankingMode = false;
  bool operator()(const IntrusivePtr<CompetitorItem>& a, const IntrusivePtr<CompetitorItem>& b) const;
};

using CompetitorItemSet = std::set<IntrusivePtr<CompetitorItem>, CompetitorItemLess>;

// The rules of the tournament screen that need no window: competitor items, rows, tabs, the next
// button, the result switches and the search.
class TournamentModel {
 public:
  static constexpr uint16_t kStateBracket = 0x0003;
  static constexpr uint16_t kStateRanking = 0x0004;
  static constexpr uint32_t kModeratorFlag = 0x80;
  static constexpr int32_t kStatusTextLimit = 300;

  // Both 0x01 and 0x02 set.
  static bool BracketTabShown(const Tournament& tournament);
  static bool RankingMode(const Tournament& tournament);
  // Page 1 falls back to 0 when the bracket tab is hidden.
  static int32_t PageAfterRefresh(const Tournament& tournament, int32_t page);
  // Running and no undecided match in the last round.
  static bool NextButtonEnabled(const Tournament& tournament);
  // Steps from page in direction (+1 / -1) to the next page whose tab is shown, at most nine steps; the
  // page itself when none is.
  static int32_t StepPage(int32_t page, int32_t direction, const std::array<bool, 2>& tabShown);

  // One item per competitor in list order; indices from the network go through FindCompetitor.
  static CompetitorItemSet BuildItems(const Tournament& tournament);
  static std::u16string StatusText(const Tournament& tournament, const CompetitorItem& item);
  // "#{!0xFFFFFF00}" for the own row, "#{^210}" before the status, "n.#{^30}" first in ranking mode.
  static std::u16string RowText(std::u16string_view nickMarkup, std::u16string_view statusText, bool own,
                                bool rankingMode, int32_t rowNumber);

  // Tag of switch j (1..4) of side 0 or 1: j, 10 + j.
  static int32_t SwitchTag(int32_t side, int32_t j) { return side == 0 ? j : 10 + j; }
  // The same switch twice clears the side's code; tags outside 1..4 and 11..14 change nothing.
  static void ApplySwitch(Match& edited, int32_t tag);
  // Both codes non-zero and not both 4.
  static bool ApplyEnabled(const Match& edited);
  // "/tournament 4 i a b" while the panel is shown and the index names a match of the last round with
  // both competitors and codes 1..4; nothing otherwise.
  static std::optional<std::string> ApplyCommand(const Tournament& tournament, bool panelShown,
                                                 int32_t selectedMatch, const Match& edited);
  // True when index names a match of the last round of a running tournament.
  static bool IsSelectableMatch(const Tournament& tournament, int32_t index);

  // The row of the first item whose lower-cased nick begins with the lower-cased text, -1 for none and
  // for an empty text; found is that competitor or -1.
  static int32_t SearchRow(const CompetitorItemSet& items, std::string_view text, int16_t& found);
  // The competitor's match in the first round after round holding one, wrapping to the first round; round
  // and match -1 when there is none.
  static void FindNext(const Tournament& tournament, int16_t competitor, int32_t& round, int32_t& match);
};

}  // namespace qlx
