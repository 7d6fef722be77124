/*
 * Computes what the tournament screen shows and which result commands it may send, without
 * touching any component. BuildItems links each competitor to the match found for it and sorts the
 * items with CompetitorItemLess; StatusText and RowText turn an item into a list row, and
 * SearchRow walks the same order. ApplySwitch changes a working copy of a match, which
 * ApplyCommand checks against the tournament before it writes the command. The class keeps no
 * state: all of it comes in through the arguments.
 */
#include "client/social/tournament/TournamentModel.h"

#include <vector>

#include "client/gui/FormatDateTimeText.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/Competitor.h"
#include "game/model/Match.h"
#include "game/model/PlayerTag.h"
#include "game/model/Tournament.h"

namespace qlx {

namespace {

const std::string& CompetitorItemNick(const CompetitorItem& item) {
  // The empty string is static because the function returns a reference, which must outlive the
  // call.
  static const std::string kNone;
  return item.competitor && item.competitor->tag ? item.competitor->tag->nick : kNone;
}

bool IsTournamentResultCode(int32_t code) { return code >= 1 && code <= 4; }

}  // namespace

// The set calls this on insertion, so an item's fields must be final by then. Changing one
// afterwards would break the order of the set.
bool CompetitorItemLess::operator()(const IntrusivePtr<CompetitorItem>& a,
                                    const IntrusivePtr<CompetitorItem>& b) const {
  // The higher status comes first: first place (5), second place (4), in play (3), out (2).
  if (a->status != b->status) return a->status > b->status;
  if (a->round != b->round) return a->round > b->round;
  if (rankingMode) {
    // A missing competitor counts as number 0, and higher numbers come first.
    const int32_t na = a->competitor ? a->competitor->number : 0;
    const int32_t nb = b->competitor ? b->competitor->number : 0;
    if (na != nb) return na > nb;
  } else if (a->status == CompetitorItem::kStatusInPlay) {
    // Both statuses are equal at this point, so the test of a covers b too. Items with an opponent
    // go before those without.
    const bool oa = static_cast<bool>(a->opponent);
    const bool ob = static_cast<bool>(b->opponent);
    if (oa != ob) return oa;
    if (a->match && b->match) {
      const bool sa = MatchHasWinner(*a->match);
      const bool sb = MatchHasWinner(*b->match);
      if (sa != sb) return sa;
      // Among matches with a winner value the lower one goes first; StatusText uses the same value
      // as the slot of the start time.
      if (sa && a->match->winner != b->match->winner) return a->match->winner < b->match->winner;
    }
  }
  const std::string ua = ToUpper(CompetitorItemNick(*a));
  const std::string ub = ToUpper(CompetitorItemNick(*b));
  if (ua != ub) return ua < ub;
  return a->index < b->index;
}

bool TournamentModel::BracketTabShown(const Tournament& tournament) {
  return (tournament.settings.state & kStateBracket) == kStateBracket;
}

bool TournamentModel::RankingMode(const Tournament& tournament) {
  return (tournament.settings.state & kStateRanking) != 0;
}

int32_t TournamentModel::PageAfterRefresh(const Tournament& tournament, int32_t page) {
  return page == 1 && !BracketTabShown(tournament) ? 0 : page;
}

bool TournamentModel::NextButtonEnabled(const Tournament& tournament) {
  std::vector<IntrusivePtr<Match>> open;
  tournament.CollectOpenMatches(open);
  // The list of open matches is also empty when there are no matches at all, so the running test
  // is needed as well.
  return open.empty() && tournament.IsRunning();
}

int32_t TournamentModel::StepPage(int32_t page, int32_t direction, const std::array<bool, 2>& tabShown) {
  int32_t at = page;
  for (int32_t step = 0; step < 9; ++step) {
    at += direction < 0 ? -1 : 1;
    // There are two pages, so a step past either end lands on the other one. From page 0 forward
    // with only tab 0 shown, page 1 is passed over and the second step returns 0.
    if (at < 0) at = 1;
    if (at > 1) at = 0;
    if (tabShown[static_cast<size_t>(at)]) return at;
  }
  return page;
}

CompetitorItemSet TournamentModel::BuildItems(const Tournament& tournament) {
  CompetitorItemSet items(CompetitorItemLess{RankingMode(tournament)});
  const auto count = static_cast<int32_t>(tournament.competitors.size());
  // The index is stored in 16 bits, so competitors past INT16_MAX get no item rather than a
  // wrapped index.
  for (int32_t i = 0; i < count && i <= INT16_MAX; ++i) {
    IntrusivePtr<CompetitorItem> item(new CompetitorItem);
    item->index = static_cast<int16_t>(i);
    item->competitor = tournament.competitors[static_cast<size_t>(i)];
    int32_t round = -1;
    int32_t match = -1;
    int32_t side = -1;
    IntrusivePtr<Match> found = tournament.FindCompetitorMatch(item->index, round, match, side);
    // The side is used as an index into the scores, so it is checked along with the match. Without
    // a match the item keeps round -1 and status in play.
    if (found && side >= 0 && side <= 1) {
      item->match = found;
      item->round = round;
      const int32_t code = found->scores[static_cast<size_t>(side)];
      // The two prize places are tested before the result code, so a placed competitor is not
      // listed as out. Codes 0 and 4 leave the status in play.
      if (i == tournament.settings.prizeStuff[0])
        item->status = CompetitorItem::kStatusFirst;
      else if (i == tournament.settings.prizeStuff[1])
        item->status = CompetitorItem::kStatusSecond;
      else if (code != 0 && code != 4)
        item->status = CompetitorItem::kStatusOut;
      // An opponent is set only while the competitor's own code is still 0. The other side is 1 -
      // side.
      if (found->HasBothCompetitors() && code == 0)
        item->opponent = tournament.FindCompetitor(found->competitors[static_cast<size_t>(1 - side)]);
    }
    items.insert(item);
  }
  return items;
}

std::u16string TournamentModel::StatusText(const Tournament& tournament, const CompetitorItem& item) {
  switch (item.status) {
    case CompetitorItem::kStatusFirst:
      return Localize(u"$hierarchy.tournament.place1");
    case CompetitorItem::kStatusSecond:
      return Localize(u"$hierarchy.tournament.place2");
    case CompetitorItem::kStatusOut:
      // Rounds count from 0 inside and from 1 on screen: a competitor out in round 0 reads as
      // round 1.
      return FormatText(Localize(u"$hierarchy.tournament.eliminatedround"), {item.round + 1},
                        kStatusTextLimit);
    default:
      break;
  }
  if (item.round >= 0 && item.opponent) {
    const std::string nick = item.opponent->tag ? item.opponent->tag->nick : std::string();
    // The opponent's nick is stripped of markup so that it cannot change the look of the rest of
    // the row.
    std::u16string text = FormatText(Localize(u"$hierarchy.tournament.waitbattle"),
                                     {StripAllMarkup(WidenString(nick))}, kStatusTextLimit);
    if (item.match && MatchHasWinner(*item.match))
      text += u"#{^450}" + FormatDateTimeText(tournament.GetRoundStartTime(item.round, item.match->winner));
    return text;
  }
  // The next round's number is the last round plus one, plus one more for counting from 1. After
  // round 0 this shows 2, and without a match (-1) it shows 1.
  return FormatText(Localize(u"$hierarchy.tournament.waitnewround"), {item.round + 2}, kStatusTextLimit);
}

std::u16string TournamentModel::RowText(std::u16string_view nickMarkup, std::u16string_view statusText,
                                        bool own, bool rankingMode, int32_t rowNumber) {
  std::u16string text;
  if (rankingMode) text = WidenString(std::to_string(rowNumber)) + u".#{^30}";
  if (own) text += u"#{!0xFFFFFF00}";
  text.append(nickMarkup);
  text += u"#{^210}";
  text.append(statusText);
  return text;
}

void TournamentModel::ApplySwitch(Match& edited, int32_t tag) {
  // Tag 13 gives side 1 and value 3. Tag 10 gives value 0 and tag 7 gives value 7, and neither is
  // a result code, so both are refused below.
  const int32_t side = tag > 9 ? 1 : 0;
  const int32_t value = tag % 10;
  if (tag < 1 || tag > 14 || !IsTournamentResultCode(value)) return;
  int8_t& code = edited.scores[static_cast<size_t>(side)];
  code = code == value ? 0 : static_cast<int8_t>(value);
}

bool TournamentModel::ApplyEnabled(const Match& edited) {
  return edited.scores[0] != 0 && edited.scores[1] != 0 && !(edited.scores[0] == 4 && edited.scores[1] == 4);
}

bool TournamentModel::IsSelectableMatch(const Tournament& tournament, int32_t index) {
  if (!tournament.IsRunning() || tournament.rounds.empty()) return false;
  return index >= 0 && index < static_cast<int32_t>(tournament.rounds.back().size());
}

std::optional<std::string> TournamentModel::ApplyCommand(const Tournament& tournament, bool panelShown,
                                                         int32_t selectedMatch, const Match& edited) {
  if (!panelShown || tournament.rounds.empty() || selectedMatch < 0 ||
      selectedMatch >= static_cast<int32_t>(tournament.rounds.back().size()))
    return std::nullopt;
  const IntrusivePtr<Match>& match = tournament.rounds.back()[static_cast<size_t>(selectedMatch)];
  // The match comes from the tournament and the codes from the edited copy, so both are checked.
  // Match 2 with codes 1 and 3 gives "/tournament 4 2 1 3".
  if (!match || !match->HasBothCompetitors() || !IsTournamentResultCode(edited.scores[0]) ||
      !IsTournamentResultCode(edited.scores[1]) || !ApplyEnabled(edited))
    return std::nullopt;
  return "/tournament 4 " + std::to_string(selectedMatch) + " " + std::to_string(edited.scores[0]) + " " +
         std::to_string(edited.scores[1]);
}

int32_t TournamentModel::SearchRow(const CompetitorItemSet& items, std::string_view text, int16_t& found) {
  found = -1;
  if (text.empty()) return -1;
  const std::string wanted = ToLower(text);
  int32_t row = 0;
  // The rows are counted in set order, so the result fits a grid filled from the same set.
  for (const auto& item : items) {
    if (ToLower(CompetitorItemNick(*item)).starts_with(wanted)) {
      found = item->index;
      return row;
    }
    ++row;
  }
  return -1;
}

// The round is both input and output: the caller passes the last hit back to get the next one.
void TournamentModel::FindNext(const Tournament& tournament, int16_t competitor, int32_t& round,
                               int32_t& match) {
  match = -1;
  if (competitor < 0) {
    round = -1;
    return;
  }
  const auto rounds = static_cast<int32_t>(tournament.rounds.size());
  // The first pass looks after the given round, the second from round 0 on. With two rounds, both
  // holding a match, a call with round 1 finds nothing in the first pass and returns round 0 in
  // the second. A sole match is found again the same way.
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t r = round + 1; r < rounds; ++r) {
      const auto& matches = tournament.rounds[static_cast<size_t>(r)];
      for (size_t m = 0; m < matches.size(); ++m) {
        if (matches[m] &&
            (matches[m]->competitors[0] == competitor || matches[m]->competitors[1] == competitor)) {
          round = r;
          match = static_cast<int32_t>(m);
          return;
        }
      }
    }
    // A start of -1 has already covered all the rounds, so a second pass would find nothing new.
    if (round == -1) break;
    round = -1;
  }
  round = -1;
}

}  // namespace qlx
