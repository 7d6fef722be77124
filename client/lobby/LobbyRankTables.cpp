/*
 * Builds ranking rows as plain data, with no access to grids or to the client. BuildClanTopRows
 * wraps one or two runs of AppendClanTopRows in week headers, while BuildPlayerTopRows makes a
 * single list. A row's tag is the clan's id in clan rows but the list position in player rows, and
 * whoever opens a row depends on that difference. Rows that stand for nobody keep an empty search
 * name, by which FindRankRow skips them.
 */
#include "client/lobby/LobbyRankTables.h"

#include <algorithm>
#include <string_view>

#include "client/lobby/ClanDiplomacyIcon.h"
#include "client/lobby/ClanFameRowText.h"
#include "client/lobby/StreakMarkup.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ClanTop.h"
#include "game/model/PlayerRank.h"
#include "game/model/PlayerTagList.h"

namespace qlx {

namespace {

constexpr size_t kRankTextLimit = 1000;
constexpr int32_t kRankTopPlaces = 10;
constexpr int32_t kRankListedPlaces = 100;
constexpr int32_t kRankPlayerTopHeight = 28;
constexpr int32_t kRankClanTopHeight = 38;
constexpr int32_t kRankHeaderHeight = 20;

constexpr std::u16string_view kRankWhite = u"0xFFFFFFFF";
constexpr std::u16string_view kRankLeader = u"0xFFFFFF22";
constexpr std::u16string_view kRankLower = u"0xFF9393AA";
constexpr std::u16string_view kRankOwn = u"0xFFFFFF00";
constexpr std::u16string_view kRankClanmate = u"0xFF33DDDD";

constexpr std::u16string_view kPlayerRowFormat = u" #{!%s}#{^5}%d#{^^0.10}%s#{^^0.36}%d#{^^0.49}%s";
// Arguments fill the placeholders in order, so each list must match its format. The two-line
// formats receive an empty name on the first line and the real one on the second, where the colour
// is given again because the streak icons have changed it.
constexpr std::u16string_view kPlayerTopFormat =
    u" #{!%s}#{^5}%d#{^^0.10}%s#{^^0.36}%d#{^^0.49}%s"
    u"\n#[^]#[@1]#{^26}#{!0xFFFFFF22}%s#{!%s}#{^^0.10}%s#{^^0.40}%s";
constexpr std::u16string_view kClanRowFormat = u"#{!%s}#{^5}%d#{^^0.13}%s#{^^0.38}%s#{^^0.1}%s";
constexpr std::u16string_view kClanTopFormat =
    u"#{!%s}#{^5}%d#{^^0.13}%s#{^^0.38}%s#{^^0.1}%s"
    u"\n#[^]#[@1]#{^26}#{!0xFFFFFF22}%s#{!%s}#{^^0.13}%s#{^^0.44}%s";

std::u16string RankDecimal(int64_t value) { return WidenString(std::to_string(value)); }

std::u16string RankInRowHint(int32_t count) {
  return FormatText(Localize(u"$hierarchy.Screen.Main.inrow"), {count}, kRankTextLimit);
}

// The search name stays empty, so neither the search nor a double click treats the header as an
// entry.
RankTableRow RankHeaderRow(std::u16string_view key) {
  RankTableRow row;
  row.text = Localize(key);
  row.height = kRankHeaderHeight;
  row.enabled = false;
  return row;
}

bool RankClanTableIsPrimary(int32_t k) { return IsClanTopPrimaryKind(k) || k == 10; }

// Null means no record: no clan top yet, a kind outside 0 to 10, or a place beyond the table. The
// caller then builds an ordinary row.
const ClanTop::Row* RankClanRecord(const ClanTop* clanTop, int32_t k, int32_t place) {
  if (clanTop == nullptr || k < 0 || k > 10 || place < 0 || place >= ClanTop::kRowsPerTable) return nullptr;
  return &clanTop->rows[static_cast<size_t>(k)][static_cast<size_t>(place)];
}

// The rows of one clan top; placedSeparator is set when a separator was placed.
void AppendClanTopRows(std::vector<RankTableRow>& out, int32_t k, const ClanTagBlock& ranking, bool topRows,
                       const ClanTop* clanTop, const RankViewer& viewer, const RankRowMeasure& measure,
                       bool& placedSeparator) {
  // The current week's list is passed with topRows false, so it gets no streaks, awards or place
  // colours.
  const bool primary = RankClanTableIsPrimary(k) && topRows;
  bool streakBroken = false;
  bool seenOrdinary = false;
  // Counts the rows really added. Skipped clans do not advance it, so the places have no holes and
  // the records are matched to the shown place.
  int32_t n = 0;
  for (const IntrusivePtr<ClanTag>& clan : ranking.tags) {
    if (!clan) continue;
    const int32_t value = clan->topValues[static_cast<size_t>(k)];
    if (k == 10 && value <= 0) continue;
    const ClanTop::Row* record = RankClanRecord(clanTop, k, n);
    bool top = primary && n < kRankTopPlaces && !streakBroken && record != nullptr;
    // The first record below 1 ends the top rows for good: values 3, 2, 0, 5 give two top rows,
    // and the fourth stays ordinary. Kind 10 is exempt from this test.
    if (top && k != 10 && record->rowValue < 1) {
      streakBroken = true;
      top = false;
    }
    const int32_t streak = top ? record->rowValue : 0;

    std::u16string relation;
    ClanDiplomacyIcon(relation, static_cast<int16_t>(clan->id), viewer.clanId, viewer.diplomacy);
    const std::u16string displayName = clan->GetDisplayName();
    std::u16string awards;
    std::u16string streakIcons;
    if (top) {
      for (const int16_t award : record->awards) {
        if (award != 0) awards += u"#{clanaward" + RankDecimal(award) + u"s}";
      }
      streakIcons = StreakMarkup(streak - 1);
    }
    std::u16string valueText;
    // Kind 10 shows no value, and kind 6 shows its value to admins only.
    if (k != 10 && (k != 6 || viewer.IsAdmin())) valueText = RankDecimal(value);

    std::u16string colour(kRankWhite);
    // The viewer's own clan wins over the place colours. The cast compares both ids as unsigned
    // 16-bit numbers, so one held as -25536 still matches 40000.
    if (viewer.clanId != 0 && clan->id == static_cast<uint16_t>(viewer.clanId)) {
      colour = kRankOwn;
    } else if (primary) {
      colour = top ? (n < 3 ? kRankLeader : kRankWhite) : kRankLower;
    }

    RankTableRow row;
    row.tag = clan->id;
    row.searchName = clan->name;
    const int32_t place = n + 1;
    // ClanFameRowText supplies the height, text and hint of these rows. A clan not found among the
    // items keeps the default item.
    if (k == 0) {
      RankRow fame;
      if (clanTop != nullptr) {
        const auto item = clanTop->items.find(clan->id);
        if (item != clanTop->items.end()) fame.item = item->second;
      }
      // Counted from 0 here, while the other row formats take the place counted from 1.
      fame.place = n;
      fame.topRow = top;
      fame.streakMarkup = streakIcons;
      fame.colour = colour;
      fame.displayName = displayName;
      fame.relationIcon = relation;
      fame.awardIcons = awards;
      ClanFameRowText(fame, row.height, row.text, row.hint, viewer.clanId, viewer.battles);
    } else if (top) {
      row.text = FormatText(
          kClanTopFormat, {colour, place, u"", valueText, relation, streakIcons, colour, displayName, awards},
          kRankTextLimit);
      row.height = kRankClanTopHeight;
      // The constant is a minimum: a text measured at 42 makes the row 42 high, and without a
      // measure it stays 38.
      if (measure) row.height = std::max(row.height, measure(row.text));
    } else {
      row.text =
          FormatText(kClanRowFormat, {colour, place, displayName, valueText, relation}, kRankTextLimit);
    }
    // A record value of 3 is reported as 2 in a row; a value of 1 adds no hint.
    if (top && streak - 1 > 0) {
      if (!row.hint.empty()) row.hint += u'\n';
      row.hint += RankInRowHint(streak - 1);
    }
    if (viewer.IsAdmin()) row.hint += u"\nid: " + RankDecimal(clan->id);

    // The fame table gets a line above places 6, 11, 16 and so on. Other tables get one line,
    // above the first ordinary row: after three top rows it sits above place 4. A list that begins
    // with an ordinary row gets none.
    if (k == 0) {
      row.separator = n > 0 && n % 5 == 0;
    } else if (!top && !seenOrdinary) {
      row.separator = n > 0;
      seenOrdinary = true;
    }
    // Stays set across both calls of a build, as BuildClanTopRows asks whether any line was
    // placed.
    placedSeparator = placedSeparator || row.separator;
    out.push_back(std::move(row));
    ++n;
  }
}

}  // namespace

int32_t RankClanTopKind(int32_t subTable) { return subTable * 2; }

std::vector<RankTableRow> BuildPlayerTopRows(int32_t top, const PlayerTagList& entries, int32_t ownPlace,
                                             const std::array<std::pair<int8_t, int8_t>, 10>& records,
                                             const RankViewer& viewer) {
  std::vector<RankTableRow> rows;
  rows.reserve(entries.Size());
  for (size_t i = 0; i < entries.Size(); ++i) {
    const int32_t n = static_cast<int32_t>(i);
    const bool topRow = top == 0 && n < kRankTopPlaces;
    RankTableRow row;
    row.tag = n;
    // Divides the ten two-line rows of the first top from the plain rows below.
    row.separator = top == 0 && n == kRankTopPlaces;
    const IntrusivePtr<PlayerTag>& tag = entries.items[i];
    // An empty entry still gets a row, so that row indexes and tags keep matching the list.
    if (!tag) {
      row.text = u"    ...";
      rows.push_back(std::move(row));
      continue;
    }
    // The first 100 entries take their place from the list. A later one takes it from ownPlace,
    // which counts from 0: 249 is shown as 250.
    const int32_t place = n < kRankListedPlaces ? n + 1 : ownPlace + 1;

    std::u16string colour(kRankWhite);
    if (top == 0 && n < 3) colour = kRankLeader;
    if (top == 0 && n >= kRankTopPlaces) colour = kRankLower;
    // Set last, so the viewer's own colour, then a clanmate's, overrides the colour of the place.
    if (tag->nick == viewer.nick) {
      colour = kRankOwn;
    } else if (viewer.clanId != 0 && tag->clanId == viewer.clanId) {
      colour = kRankClanmate;
    }

    std::u16string name;
    RankIconMarkup(name, tag->rankStage, tag->flags);
    if (viewer.enemies != nullptr && tag->clanId != viewer.clanId && viewer.enemies->count(tag->clanId) != 0)
      name += u"#{<-18}#{r-enemy}";
    if (tag->clanId != 0) name += u"#{clan" + RankDecimal(tag->clanId) + u"}";
    // Markup inside a nick is removed, or it would be read as part of the row's own formatting.
    name += StripAllMarkup(WidenString(tag->nick));

    std::u16string value;
    // Only the first two tops have a number to show; the others show the rank stage instead.
    if (top == 0 || top == 1) {
      value = RankDecimal(tag->rankingValues[static_cast<size_t>(top)]);
    } else {
      RankStageText(value, tag->rankStage, tag->flags);
    }

    row.searchName = tag->nick;
    if (!topRow) {
      row.text = FormatText(kPlayerRowFormat, {colour, place, name, static_cast<int32_t>(tag->level), value},
                            kRankTextLimit);
    } else {
      // The index stays within the ten records because a top row has n below 10.
      const int32_t streak = records[i].first;
      // The award is stored as a signed byte: -56 stands for award 200.
      const uint8_t award = static_cast<uint8_t>(records[i].second);
      const std::u16string icons = StreakMarkup(streak - 1);
      if (streak - 1 > 0) row.hint = RankInRowHint(streak);
      const std::u16string awardIcon = award != 0 ? u"#{award17" + RankDecimal(award) + u"}" : u"";
      row.text = FormatText(
          kPlayerTopFormat,
          {colour, place, u"", static_cast<int32_t>(tag->level), value, icons, colour, name, awardIcon},
          kRankTextLimit);
      row.height = kRankPlayerTopHeight;
    }
    rows.push_back(std::move(row));
  }
  // A separator on the first row is none.
  if (!rows.empty()) rows.front().separator = false;
  return rows;
}

// Kinds 0 and 10 give one list without headers. For the others both headers appear even when a
// ranking is null, so the result is not empty.
std::vector<RankTableRow> BuildClanTopRows(int32_t k, const ClanTagBlock* ranking,
                                           const ClanTagBlock* thisWeek, const ClanTop* clanTop,
                                           const RankViewer& viewer, const RankRowMeasure& measure) {
  std::vector<RankTableRow> rows;
  const bool twoWeeks = k != 0 && k != 10;
  if (twoWeeks) rows.push_back(RankHeaderRow(u"$hierarchy.Screen.Main.rank_prevweek"));
  bool placedSeparator = false;
  if (ranking != nullptr)
    AppendClanTopRows(rows, k, *ranking, true, clanTop, viewer, measure, placedSeparator);
  if (!twoWeeks) return rows;
  RankTableRow header = RankHeaderRow(u"$hierarchy.Screen.Main.rank_thisweek");
  // The second header draws the line only if clans stand above it and none has been placed. Four
  // top rows alone leave it to the header; an ordinary row after them has already drawn it.
  header.separator = rows.size() > 1 && !placedSeparator;
  rows.push_back(std::move(header));
  // The current week's values lie one kind further on, and the test keeps that kind within 10.
  if (thisWeek != nullptr && k + 1 <= 10) {
    AppendClanTopRows(rows, k + 1, *thisWeek, false, clanTop, viewer, measure, placedSeparator);
  }
  return rows;
}

// Compares lower-cased beginnings and returns the first hit from the top, or -1. "ann" finds
// "Anna" but not "Joann".
int32_t FindRankRow(const std::vector<RankTableRow>& rows, std::u16string_view text) {
  if (text.empty()) return -1;
  const std::u16string wanted = ToLower(text);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].searchName.empty()) continue;
    const std::u16string name = ToLower(WidenString(rows[i].searchName));
    if (name.starts_with(wanted)) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace qlx
