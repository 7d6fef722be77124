/*
 * Applies button presses to a copy of the tournament settings and turns that copy into display
 * texts. A button travels as an integer tag: EncodeTag packs it, DecodeTag unpacks it, and Apply
 * changes the field its row stands for. The start time is edited through a separate StartClock,
 * which MakeStartClock must fill before Apply handles that row. Location steps likewise need the
 * sorted list from AreaMap. Apply only keeps numbers within their types or simple limits, so
 * validation has to follow before ValueTexts.
 */
#include "client/social/tournament/TourSettingsRules.h"

#include <algorithm>
#include <limits>

#include "client/social/tournament/TourSettingNames.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/LocationArea.h"
#include "game/model/TournamentSettings.h"

namespace qlx {

namespace {

constexpr int32_t kMaxDayOffset = 30;
constexpr int32_t kMaxHour = 23;
constexpr int32_t kMoneyStep = 1000;
constexpr int32_t kShiftMoneyStep = 10000;
constexpr int32_t kArtCStep = 5;
constexpr char16_t kUndefinedText[] = u"#{!0xFFFF0000}<undefined>";
constexpr char16_t kInappropriateAreaText[] = u"#{!0xFFFF0000}<inappropriate area>";

// An int8 field moved by delta; the result saturates at the int8 range, validation does the rest.
int8_t TourStepInt8(int8_t value, int32_t delta) {
  // The sum is formed in int32, so 127 + 1 is clamped to 127 instead of wrapping to -128.
  return static_cast<int8_t>(std::clamp<int32_t>(value + delta, std::numeric_limits<int8_t>::min(),
                                                 std::numeric_limits<int8_t>::max()));
}

std::u16string TourDecimal(int64_t value) { return WidenString(std::to_string(value)); }

}  // namespace

int64_t TourSettingsRules::EncodeTag(int32_t row, int32_t k, bool up) {
  // The last digit is the direction, the one before it the button, and the rest the row. Row 10, k
  // = 2, up gives 1011, which DecodeTag reads as row 10, k = 1, up. This holds for k from 1 to 10;
  // a larger k would spill into the row.
  return (10 * static_cast<int64_t>(row) + k - 1) * 10 + (up ? 1 : 0);
}

TourSettingsRules::Button TourSettingsRules::DecodeTag(int64_t tag) {
  Button button;
  button.row = static_cast<int32_t>(tag / 100);
  button.k = static_cast<int32_t>((tag % 100) / 10);
  button.up = (tag % 2) != 0;
  return button;
}

bool TourSettingsRules::RowEditable(bool creating, int32_t row) {
  return creating || row == kRowPrize1 || row == kRowPrize2;
}

TourSettingsRules::Actions TourSettingsRules::ActionStates(bool creating, uint16_t state) {
  Actions actions;
  actions.create = creating;
  actions.finish = !creating;
  actions.setPrizes = (state & TournamentSettings::kStateFinished) == 0;
  return actions;
}

TourSettingsRules::StartClock TourSettingsRules::MakeStartClock(TournamentSettings& settings,
                                                                int64_t nowLocal) {
  int64_t start = settings.startTime;
  const int64_t soonest = nowLocal + kHourTicks;
  // Only the clock gets the later start; a nonzero settings.startTime stays as it is until Apply
  // handles a start time button.
  if (start <= soonest) start = soonest;
  const FileTimeParts parts = SplitFileTime(static_cast<uint64_t>(start));
  StartClock clock;
  // The date is taken after the extra hour, so at 23:30 the base date is the next day and the hour
  // is 0. Minutes are dropped.
  clock.baseDate = static_cast<int64_t>(MakeFileTime(parts.year, parts.month, parts.day, 0, 0, 0));
  clock.hour = parts.hour;
  clock.dayOffset = 0;
  if (settings.startTime == 0) settings.startTime = clock.baseDate;
  return clock;
}

std::vector<uint16_t> TourSettingsRules::AreaMap(const std::vector<IntrusivePtr<LocationArea>>& areas) {
  std::vector<uint16_t> ids;
  for (const IntrusivePtr<LocationArea>& area : areas) {
    if (area && area->id != 0) ids.push_back(area->id);
  }
  // unique removes only neighbouring repeats, so the sort has to come first; StepLocation's binary
  // search needs the order too.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

uint16_t TourSettingsRules::StepLocation(uint16_t location, int32_t delta,
                                         const std::vector<uint16_t>& areaMap) {
  // An empty map has no front or back, and a delta of 0 would never leave an id that is not in the
  // map.
  if (areaMap.empty() || delta == 0) return location;
  const int32_t smallest = areaMap.front();
  const int32_t largest = areaMap.back();
  // With ids 3, 7 and 9, a step up from 3 passes 4, 5 and 6 and stops at 7, while a step up from 9
  // stays at 9. A location of 20 stepped down is clamped to 9. Working in int32 keeps 0 - 1 from
  // wrapping to 65535.
  int32_t at = std::clamp<int32_t>(location + delta, smallest, largest);
  // Both ends are ids of the map, so the walk stops within the map's span.
  while (!std::binary_search(areaMap.begin(), areaMap.end(), static_cast<uint16_t>(at)))
    at = std::clamp<int32_t>(at + delta, smallest, largest);
  return static_cast<uint16_t>(at);
}

void TourSettingsRules::Apply(TournamentSettings& settings, StartClock& clock,
                              const std::vector<uint16_t>& areaMap, const Button& button, bool shift) {
  const int32_t d = button.up ? 1 : -1;
  switch (button.row) {
    case kRowLevel:
      if (button.k == 0) settings.levelMin = TourStepInt8(settings.levelMin, d);
      if (button.k == 1) settings.levelMax = TourStepInt8(settings.levelMax, d);
      break;
    case kRowLocation:
      settings.areaId = StepLocation(settings.areaId, d, areaMap);
      break;
    case kRowStartTime:
      if (button.k == 0) clock.dayOffset = std::clamp(clock.dayOffset + d, 0, kMaxDayOffset);
      if (button.k == 1) clock.hour = std::clamp(clock.hour + d, 0, kMaxHour);
      // The time is rebuilt from the base date, not moved by a step, so either button also
      // discards the old minutes. Day offset 2 and hour 5 give the base date plus 53 hours.
      settings.startTime =
          clock.baseDate + (24 * static_cast<int64_t>(clock.dayOffset) + clock.hour) * kHourTicks;
      break;
    case kRowDuration:
      settings.roundHours = TourStepInt8(settings.roundHours, d);
      break;
    case kRowPrize1:
    case kRowPrize2: {
      TournamentSettings::Prize& prize = settings.prizes[static_cast<size_t>(button.row - kRowPrize1)];
      if (button.k == 0) {
        // The 64-bit step makes the sum below 64-bit as well, so it can be clamped before it is
        // narrowed to int32.
        const int64_t step = static_cast<int64_t>(shift ? kShiftMoneyStep : kMoneyStep) * d;
        prize.money = static_cast<int32_t>(std::clamp<int64_t>(
            prize.money + step, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
      }
      if (button.k == 1) prize.artA = TourStepInt8(prize.artA, d);
      if (button.k == 2) prize.artB = TourStepInt8(prize.artB, d);
      if (button.k == 3) prize.artC = TourStepInt8(prize.artC, kArtCStep * d);
      break;
    }
    default:
      // Rows 2 to 7 are switches: up and down both flip the bit and k is ignored, so row 5 toggles
      // 0x10 either way. The bounds also keep an unknown row from indexing past TourOptionBits.
      if (button.row > kRowLocation && button.row < kRowStartTime)
        settings.state ^= TourOptionBits[static_cast<size_t>(button.row)];
      break;
  }
}

std::u16string TourSettingsRules::PrizeText(int32_t money, int32_t artA, int32_t artB, int32_t artC) {
  std::u16string text;
  if (money != 0) text = TourDecimal(money) + u"#{ec}";
  // artA alone decides whether the art is shown; with artA = 0, artB and artC are ignored. Money
  // 5000 without art gives "5000#{ec}".
  if (artA != 0) {
    if (!text.empty()) text += u" + ";
    text += FormatText(Localize(u"$hierarchy.tournament.prizeart"), {artA, artB, artC}, 1000);
  }
  if (text.empty()) text = kUndefinedText;
  return text;
}

std::array<std::u16string, TourSettingsRules::kRowCount> TourSettingsRules::ValueTexts(
    const TournamentSettings& settings, const std::vector<IntrusivePtr<LocationArea>>& open) {
  std::array<std::u16string, kRowCount> texts;
  texts[kRowLevel] = TourDecimal(settings.levelMin);
  // Equal limits show as one number: 3 and 3 give "3", 3 and 5 give "3 - 5".
  if (settings.levelMax != settings.levelMin) texts[kRowLevel] += u" - " + TourDecimal(settings.levelMax);
  // This text stays when the chosen area is not in the open list, even if the area exists.
  texts[kRowLocation] = kInappropriateAreaText;
  for (const IntrusivePtr<LocationArea>& area : open) {
    if (area && area->id == settings.areaId) {
      texts[kRowLocation] = area->GetTitle();
      break;
    }
  }
  for (int32_t row = kRowLocation + 1; row < kRowStartTime; ++row) {
    const bool on = (settings.state & TourOptionBits[static_cast<size_t>(row)]) != 0;
    texts[static_cast<size_t>(row)] = Localize(on ? u"$hierarchy.yes" : u"$hierarchy.no");
  }
  texts[kRowStartTime] =
      WidenString(FormatDateTime(static_cast<uint64_t>(settings.startTime), false, false, 0));
  texts[kRowDuration] = TourDecimal(settings.roundHours);
  for (int32_t row = kRowPrize1; row <= kRowPrize2; ++row) {
    const TournamentSettings::Prize& prize = settings.prizes[static_cast<size_t>(row - kRowPrize1)];
    texts[static_cast<size_t>(row)] = PrizeText(prize.money, prize.artA, prize.artB, prize.artC);
  }
  return texts;
}

}  // namespace qlx
