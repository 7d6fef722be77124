/*
 * Builds the clan screen's strings and computes positions for its bonus icons, award strip,
 * arranged awards and award scrolling. BuildClanInformation gathers the leader line, award counts,
 * stat lines and perk icons into one text, and its helpers return an empty string when they have
 * nothing to show, which drops that part. ArrangeClanAwards sorts and filters, then leaves the row
 * geometry to LayoutAwardRows. The scroll functions share one convention: the bar value is how far
 * the list has moved past the frame's -180 edge.
 */
#include "client/social/clan/ClanTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/gui/ScrollClamp.h"
#include "client/items/AwardArrangeRules.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ClanData.h"
#include "game/model/ClanMedalList.h"
#include "game/model/LocationManager.h"
#include "game/model/ModelTables.h"
#include "game/model/PercProto.h"
#include "game/model/PlayerRank.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/StatManager.h"

namespace qlx {

namespace {

constexpr int32_t kClanIntegerParameters = 8;
constexpr int32_t kClanBonusesPerRow = 16;
constexpr float kClanBonusStep = 32.0f;
constexpr float kClanBonusRowStep = 50.0f;  // an icon and its counter below it
constexpr float kClanBonusFirstY = 28.0f;
constexpr float kClanAwardScrollTolerance = 5.0f;
constexpr int32_t kClanPerkKind = 1;
constexpr int32_t kExtraMembersFeature = 19;

std::u16string ClanNumber(int64_t value) { return WidenString(std::to_string(value)); }

// floor(v x 100 + 0.5) in single precision, as the integer rows round, kept inside int32 (NaN: 0).
int32_t ClanRoundedPercent(float value) {
  const float percent = value * 100.0f;
  const double scaled = std::floor(static_cast<double>(percent + 0.5f));
  // NaN has to be caught before the clamp, which would let it through to an integer cast with no
  // defined result. The clamp works in double because the largest int32 has no exact float value.
  if (std::isnan(scaled)) return 0;
  return static_cast<int32_t>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                         static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// The bonus lines of the clan, one per parameter that is not 0.
std::u16string ClanStatLines(const ClanData& clan) {
  // Every line begins with its own line break, so the result can be appended directly to the
  // heading, and an empty result tells the caller that the clan has no bonuses.
  std::u16string lines;
  for (size_t i = 0; i < UnitParameterNames.size(); ++i) {
    const float value = clan.perkStats.parameters[i];
    if (value == 0.0f) continue;
    const std::u16string name = Localize(u"$hierarchy.Stat." + WidenString(UnitParameterNames[i]));
    lines += FormatText(u"\n%s#{^230}%s", {name, ClanStatValueText(static_cast<int32_t>(i), value)});
  }
  return lines;
}

std::u16string ClanPerkIcons(const ClanData& clan) {
  std::u16string icons;
  if (!clan.perks) return icons;
  for (const uint16_t id : clan.perks->perks) {
    // Id 0 stands for no perk, and an id without a prototype is skipped too, so the icons close up
    // without gaps.
    if (id == 0) continue;
    const IntrusivePtr<PercProto> perk =
        PrototypeRepository::Instance().FindPerk(static_cast<int16_t>(id), kClanPerkKind);
    if (perk) icons += perk->GetIconMarkup(true);
  }
  return icons;
}

}  // namespace

std::u16string ClanLeaderLine(const PlayerTag* leader) {
  if (!leader) return {};
  std::u16string rank;
  RankIconMarkup(rank, leader->rankStage, leader->flags);
  // Markup is stripped from the nick so that codes in a player's name cannot change the look of
  // the line.
  return FormatText(u"%s%s [%d]",
                    {rank, StripAllMarkup(WidenString(leader->nick)), static_cast<int32_t>(leader->level)});
}

std::u16string ClanNewAwardsText(int32_t count) {
  if (count <= 0) return {};
  return u"#{!0xFF00FF00}(+" + ClanNumber(count) + u")";
}

// Integer rows borrow the rounding of UnitStats by filling one parameter of a temporary; a
// negative index is treated as 0. The other rows are fractions: 0.125 becomes 12.5, then 13 and
// "+13%", while -0.125 becomes -12 and "-12%", whose minus comes from the number itself.
std::u16string ClanStatValueText(int32_t index, float value) {
  if (index < kClanIntegerParameters) {
    UnitStats stats;
    stats.parameters[static_cast<size_t>(std::max(index, 0))] = value;
    return u"+" + ClanNumber(stats.GetRounded(std::max(index, 0)));
  }
  const int32_t percent = ClanRoundedPercent(value);
  return (percent >= 0 ? u"+" : u"") + ClanNumber(percent) + u"%";
}

std::u16string BuildClanInformation(const ClanData& clan, const PlayerTagSortedBlock* members,
                                    bool withStatLines, int64_t localNow) {
  // Without a member block the leader line is empty and the member count is 0; the rest of the
  // text is still built.
  const IntrusivePtr<PlayerTag> leader = members ? members->FindClanLeader() : nullptr;
  int32_t awards = 0;
  int32_t newAwards = 0;
  if (clan.medals) {
    awards = clan.medals->Count();
    newAwards = clan.medals->CollectInPeriod(localNow - kClanNewAwardSpan, localNow, nullptr);
  }
  const int32_t memberCount = members ? static_cast<int32_t>(members->Size()) : 0;
  std::u16string text = FormatText(
      Localize(u"$hierarchy.clan.information"),
      {ClanLeaderLine(leader.get()), memberCount, static_cast<int32_t>(clan.GetMaxMembers()), awards,
       ClanNewAwardsText(newAwards), LocationManager::Instance().CountOwnedBy(clan.GetId())});
  const std::u16string statLines = ClanStatLines(clan);
  // The heading appears whenever there are bonuses, even if the caller left the lines themselves
  // out.
  if (!statLines.empty()) {
    text += Localize(u"\n\n$hierarchy.clan.memberstats");
    if (withStatLines) text += statLines;
  }
  const std::u16string icons = ClanPerkIcons(clan);
  if (!icons.empty()) text += u"\n#[*0]" + icons;
  return text;
}

std::u16string ClanBonusCounterText(int32_t feature, int32_t level, int32_t max) {
  if (feature == kExtraMembersFeature) return ClanNumber(max);
  return ClanNumber(level) + u"/" + ClanNumber(max);
}

Vector3f ClanBonusSlotPosition(int32_t slot, int32_t filled) {
  slot = std::max(slot, 0);
  // Raising filled to at least slot + 1 keeps the slot's own row from counting as empty. Slot 17
  // of 20 is row 1, column 1 in a row of 4: left = 16 - 64 = -48, so x = -16 and y = 78.
  filled = std::max(filled, slot + 1);
  const int32_t row = slot / kClanBonusesPerRow;
  const int32_t column = slot % kClanBonusesPerRow;
  const int32_t inRow = std::min(kClanBonusesPerRow, filled - row * kClanBonusesPerRow);
  const float left = 16.0f - 16.0f * static_cast<float>(inRow);
  return Vector3f(left + kClanBonusStep * static_cast<float>(column),
                  kClanBonusFirstY + kClanBonusRowStep * static_cast<float>(row), -1.0f);
}

std::u16string ClanIconNameOf(std::u16string_view markup) {
  // Prefix and suffix are removed independently, so a bare name comes back unchanged.
  if (markup.starts_with(u"#{")) markup.remove_prefix(2);
  if (markup.ends_with(u"}")) markup.remove_suffix(1);
  return std::u16string(markup);
}

// The first pass lays the icons out from 0 and the second shifts them left by half the total.
// Widths 30 and 50 give 15 and 55, then -25 and 15.
std::vector<float> ClanAwardStripCentres(const std::vector<float>& widths) {
  std::vector<float> centres;
  centres.reserve(widths.size());
  float total = 0.0f;
  for (const float width : widths) {
    centres.push_back(total + width / 2.0f);
    total += width;
  }
  for (float& centre : centres) centre -= total / 2.0f;
  return centres;
}

bool ClanAwardBoardLess(const ClanAwardCell& a, const ClanAwardCell& b) {
  if (a.order != b.order) return a.order < b.order;
  return a.id > b.id;
}

std::vector<ClanAwardPlace> ArrangeClanAwards(const std::vector<ClanAwardCell>& awards) {
  // Indices are sorted instead of the awards, so each place can still report its position in the
  // input.
  std::vector<size_t> order(awards.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return ClanAwardBoardLess(awards[a], awards[b]); });
  std::vector<AwardRowItem> items;
  std::vector<ClanAwardPlace> places;
  for (const size_t source : order) {
    const ClanAwardCell& award = awards[source];
    // Items and places are filled together and must stay parallel, because the layout results are
    // copied back by index below.
    if (award.order < 0) continue;
    items.push_back(AwardRowItem{award.order, award.width, award.height});
    places.push_back(ClanAwardPlace{award.id, source, 0.0f, 0.0f});
  }
  const std::vector<AwardRowPlace> rows = LayoutAwardRows(items, kClanAwardRowWidth);
  for (size_t i = 0; i < places.size(); ++i) {
    places[i].x = rows[i].x;
    places[i].y = rows[i].y;
  }
  return places;
}

bool ClanAwardListScrolls(float height) { return height > kClanAwardFrameHeight + kClanAwardScrollTolerance; }

int32_t ClanAwardScrollRange(float height) {
  const float range = height - kClanAwardFrameHeight;
  // Written as a negated comparison so that a NaN height also gives 0. The cap of half the int32
  // range keeps the cast valid for huge heights.
  if (!(range > 0.0f)) return 0;
  return static_cast<int32_t>(std::min(range, static_cast<float>(std::numeric_limits<int32_t>::max() / 2)));
}

float ClanAwardScrolledY(int32_t barValue, float minY) {
  // At bar value 0 the list's minimum edge, y + minY, lies on the frame's -180 edge. With minY -20
  // and bar value 40, y is -180 - 40 + 20 = -200.
  return -kClanAwardFrameHalf - static_cast<float>(barValue) - minY;
}

ClanAwardClamp ClampClanAwardY(float y, float minY, float maxY, float height) {
  // The inverse of ClanAwardScrolledY: y -200 with minY -20 gives over = -40 and so bar value 40.
  // It uses the y from before clamping, so the bar value may lie outside the scroll range; the
  // limit of 2.0e9 just keeps it within int32.
  const float over = y + minY + kClanAwardFrameHalf;
  ClanAwardClamp result;
  result.y = ClampScrolledY(y, minY, maxY, height, kClanAwardFrameHeight);
  const float value = std::clamp(-over, -2.0e9f, 2.0e9f);
  result.barValue = static_cast<int32_t>(value);
  return result;
}

}  // namespace qlx
