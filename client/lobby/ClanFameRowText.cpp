/*
 * Builds the markup text, height and hint of one row in the clan fame ranking. The row is
 * formatted as an ordinary or a top row first; column letters and the battle score are then
 * appended to the finished text. The hint grows in the same order: place bonus, the viewer's own
 * clan totals, then the battle against this clan.
 */
#include "client/lobby/ClanFameRowText.h"

#include <algorithm>

#include "client/lobby/LobbyRowTexts.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/ClanBattleTagBlock.h"

namespace qlx {

namespace {

constexpr size_t kFameRowLimit = 1000;
constexpr int32_t kOrdinaryRowHeight = 30;
constexpr int32_t kTopRowHeight = 40;
constexpr int32_t kBonusPlaces = 10;
constexpr uint8_t kBattleWon = 0x01;

// The placeholders are filled strictly in order, so a change in either format needs the same
// change in its argument list in ClanFameRowText.
constexpr std::u16string_view kOrdinaryFormat =
    u"#{!%s}#{^5}%d#{^^0.1}%s#{^^0.49}%s\n#[^]#{!%s}#{^^0.13}%s\n#[^-24]#[@1]#{!%s}#{^^0.38}%d\n"
    u"#{!%s}#{^^0.38} %d %s";
constexpr std::u16string_view kTopFormat =
    u"#{!%s}#{^5}%d#{^^0.1}%s#{^^0.49}%s\n#[^]#[@1]#{^26}#{!0xFFFFFF22} %s\n#[^-25]#[@1]#{!%s}#{^^0.13}%s\n"
    u"#{^^0.13}#{<18}%s\n#[^-30]#[@1]#{!%s}#{^^0.38}%d\n#{!%s}#{^^0.38} %d %s";

void AppendHintLine(std::u16string& hint, const std::u16string& line) {
  if (!hint.empty()) hint += u'\n';
  hint += line;
}

}  // namespace

void ClanFameRowText(const RankRow& row, int32_t& height, std::u16string& text, std::u16string& hint,
                     int16_t viewerClanId, const ClanBattleTagBlock* battles) {
  text.clear();
  hint.clear();
  height = kOrdinaryRowHeight;
  if (!row.item) return;
  const ClanRankItem& item = *row.item;
  const int32_t bonus = item.extra;
  // The bonus is taken out of the growth and shown beside it: values[1] of 50 with a bonus of 8
  // reads "42 (+8)". A bonus larger than the total shows 0, not a negative growth.
  const int32_t growth = std::max(0, item.values[1] - bonus);
  const std::u16string bonusText =
      bonus >= 1 ? u"(+" + WidenString(std::to_string(bonus)) + u")" : std::u16string();
  const int32_t shownPlace = row.place + 1;

  if (!row.topRow) {
    text = FormatText(kOrdinaryFormat,
                      {row.colour, shownPlace, row.relationIcon, row.awardIcons, row.colour, row.displayName,
                       row.colour, item.values[0], row.colour, growth, bonusText},
                      kFameRowLimit);
  } else {
    height = kTopRowHeight;
    std::u16string disc;
    switch (row.place) {
      case 0:
        disc = u"#{top_fame16}#{disc_gold}";
        hint = Localize(u"$hierarchy.fame.unlock1\n$hierarchy.fame.bonus1");
        break;
      case 1:
        disc = u"#{disc_silver}";
        hint = Localize(u"$hierarchy.fame.bonus2");
        break;
      case 2:
        disc = u"#{disc_bronze}";
        hint = Localize(u"$hierarchy.fame.bonus3");
        break;
      default:
        disc = u"#{disc_iron}";
        hint = Localize(u"$hierarchy.fame.bonus4");
        break;
    }
    // Must come before the formatting, because disc is one of its arguments. Top rows from place
    // index 10 on skip it.
    if (row.place < kBonusPlaces) RankBonusIcons(row.place, disc, hint);
    text = FormatText(kTopFormat,
                      {row.colour, shownPlace, row.relationIcon, row.awardIcons, row.streakMarkup, row.colour,
                       row.displayName, disc, row.colour, item.values[0], row.colour, growth, bonusText},
                      kFameRowLimit);
  }

  // Marks the middle row of each block of five: place indexes 2, 7 and 12 pass 0, 1 and 2 to
  // ColumnLetters. The check for negative places guards the division below.
  if (row.place >= 0 && (row.place - 2) % 5 == 0)
    text += u"\n#[^-31]#[@2]#{^^0.06}#{!0x80FFFFFF}" + ColumnLetters(row.place / 5);

  if (battles == nullptr) return;
  // Only the row of the viewer's own clan lists the totals and every battle; clan id 0 means no
  // clan and matches nothing.
  if (viewerClanId != 0 && item.clanId == static_cast<uint16_t>(viewerClanId)) {
    AppendHintLine(hint, FormatText(Localize(u"$hierarchy.fame.totalpoints"),
                                    {battles->SumScores(), battles->SumPenaltyScores()}, kFameRowLimit));
    for (const IntrusivePtr<ClanBattleTag>& battle : battles->tags) {
      if (battle) AppendHintLine(hint, battle->BuildHint(false));
    }
  }
  const IntrusivePtr<ClanBattleTag> against = battles->FindByClan(static_cast<int16_t>(item.clanId));
  if (!against) return;
  AppendHintLine(hint, against->BuildHint(true));
  text += u"\n#[^-26]#[@0]#{^^0.43}#{!0xFFFFFF00}";
  // Only the lowest bit of modifiers picks the icon, so other bits may be set as well.
  text += (against->modifiers & kBattleWon) != 0 ? u"#{friendunit} +" : u"#{lost16} +";
  text += WidenString(std::to_string(against->score));
}

}  // namespace qlx
