/*
 * Builds the markup text of one game list row and the small text fragments that go with rank
 * places and groups. For a row, the creator's nick, the game name with its icons, the levels, the
 * team count and the game type are put together as separate strings, then filled into a localized
 * format whose column stops were first fitted to the reference width. The helpers after the row
 * builder keep no state; the bonus helper appends to the caller's strings instead of replacing
 * them.
 */
#include "client/lobby/LobbyRowTexts.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/text/MarkupNumber.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/GameParamsHeader.h"
#include "game/model/LocationArea.h"
#include "game/model/PlayerRank.h"
#include "game/model/PlayerTag.h"
#include "game/model/PlayerTagSortedBlock.h"

namespace qlx {

namespace {

constexpr uint16_t kGameStarted = 0x0001;
constexpr uint16_t kGameWarning = 0x0002;
constexpr uint16_t kGameTournament = 0x0004;
// Two bits, 0x8000 and 0x0008; the test is for a nonzero result, so either one brings the icon.
constexpr uint16_t kGameGamble = 0x8008;
constexpr uint16_t kGameFame = 0x0010;
constexpr uint16_t kGameDiplomacy = 0x0020;
// Three bits, any one of which is enough to see the warning icon.
constexpr uint16_t kViewerStaff = 0x00C8;
constexpr float kCreatorWidth = 150.0f;
constexpr size_t kRowLimit = 1000;
// The creator's column lies between these stops of the row (0-based).
constexpr size_t kCreatorStartStop = 2;
// Also the first stop that moves, so a text needs at least four stops before anything is fitted.
constexpr size_t kCreatorEndStop = 3;
constexpr std::u16string_view kFractionStop = u"#{^^";
// The bound also keeps the later cast of a stop to int64_t within range.
constexpr double kFarthestStop = 1'000'000.0;

// A "#{^^fraction}" stop of a text: where it stands and its pixel place at the window width, as the
// pen places it.
struct FractionStop {
  size_t begin = 0;
  size_t end = 0;  // one past its "}"
  double x = 0.0;
};

std::u16string RowDecimal(int64_t value) { return WidenString(std::to_string(value)); }

}  // namespace

void GameListRowText(std::u16string& out, const GameParamsHeader& header, const LocationArea* area,
                     const PlayerTagSortedBlock* players, uint16_t viewerFlags) {
  // Another player's nick and game name: no markup of theirs survives into the row.
  std::u16string creator;
  // The title field serves as the creator's nick here, the text field as the game's name. A null
  // list takes the same fallback as a nick that is not found.
  const IntrusivePtr<PlayerTag> listed = players != nullptr ? players->FindByNick(header.title) : nullptr;
  if (listed) {
    listed->BuildNickMarkup(creator, 0, kCreatorWidth, 0, 0);
  } else {
    RankIconMarkup(creator, 0, 0);
    creator += StripAllMarkup(WidenString(header.title));
  }

  std::u16string name;
  EscapePercentSigns(name, StripAllMarkup(header.text));
  const uint16_t options = header.options;
  // Each icon goes in at the front, so the tests run from the innermost icon to the outermost: a
  // game with all of them reads warning, dip1, gamble, fame, tournament, name.
  if ((options & kGameTournament) != 0) name.insert(0, u"#{tournament16} ");
  if ((options & kGameFame) != 0) name.insert(0, u"#{top_fame16} ");
  if ((options & kGameGamble) != 0) name.insert(0, u"#{gamble16} ");
  if ((options & kGameDiplomacy) != 0) name.insert(0, u"#{dip1} ");
  if ((options & kGameWarning) != 0 && (viewerFlags & kViewerStaff) != 0) name.insert(0, u"#{warning16}");

  // Equal bounds give a single number: 5 and 5 read "5", 5 and 8 read "5-8".
  std::u16string levels = RowDecimal(header.levelMin);
  if (header.levelMin != header.levelMax) levels += u"-" + RowDecimal(header.levelMax);

  std::u16string teams;
  GameParamsHeader::TeamCountText(teams, header.teamCount, area != nullptr ? area->maxPlayersInGame : 0);
  std::u16string type;
  GameParamsHeader::GameTypeText(type, header.gameType);

  // The columns are fitted on the bare format, before the values go in, so the stop indices count
  // only the format's own stops.
  out = FormatText(
      FitGameListColumns(Localize(u"$hierarchy.Screen.Main.gamelistformat"), ReferenceSize::Width()),
      {name, type, teams, creator, levels, static_cast<int32_t>(header.shownCount)}, kRowLimit);
  if ((options & kGameStarted) != 0) out.insert(0, u"#{!0xFF639BBB}");
}

std::u16string FitGameListColumns(std::u16string_view text, float windowWidth) {
  std::vector<FractionStop> stops;
  for (size_t at = text.find(kFractionStop); at != std::u16string_view::npos;
       at = text.find(kFractionStop, at)) {
    // A stop without its closing brace ends the scan; the stops found so far still count, and the
    // rest is copied as it stands.
    const size_t close = text.find(u'}', at + kFractionStop.size());
    if (close == std::u16string_view::npos) break;
    const std::u16string_view number =
        text.substr(at + kFractionStop.size(), close - at - kFractionStop.size());
    // Rounded to the nearest pixel: 0.25 of 1024 gives 256. The negated comparison after this also
    // turns away a NaN.
    const double x = std::floor(ParseMarkupFloat(number) * windowWidth + 0.5);
    // A stop no window has leaves the text to the pen as it is.
    if (!(std::fabs(x) <= kFarthestStop)) return std::u16string(text);
    stops.push_back({at, close + 1, x});
    at = close + 1;
  }
  if (stops.size() <= kCreatorEndStop) return std::u16string(text);
  // With the third stop at 500 and the fourth at 620, 500 + 192 - 620 = 72 pixels are lacking, so
  // the fourth stop and those after it all move right by 72 and keep their distances.
  const double lacking = stops[kCreatorStartStop].x + kGameListCreatorColumn - stops[kCreatorEndStop].x;
  if (!(lacking > 0.0)) return std::u16string(text);
  std::u16string out(text.substr(0, stops[kCreatorEndStop].begin));
  for (size_t i = kCreatorEndStop; i < stops.size(); ++i) {
    out += u"#{^" + RowDecimal(static_cast<int64_t>(stops[i].x + lacking)) + u"}";
    // The text between two stops is copied unchanged; after the last stop it runs to the end.
    const size_t next = i + 1 < stops.size() ? stops[i + 1].begin : text.size();
    out += text.substr(stops[i].end, next - stops[i].end);
  }
  return out;
}

// Place 0 gets two icons of both kinds, places 1 to 4 one of both, places 5 to 9 one attack icon,
// any other place nothing. A hint line is added once per kind, however many icons there are.
void RankBonusIcons(int32_t place, std::u16string& icons, std::u16string& hintLines) {
  const int32_t n = place + 1;
  int32_t attack = 0;
  int32_t defence = 0;
  if (n == 1) {
    attack = defence = 2;
  } else if (n >= 2 && n <= 5) {
    attack = defence = 1;
  } else if (n >= 6 && n <= 10) {
    attack = 1;
  }
  for (int32_t i = 0; i < attack; ++i) icons += u"#{attack16}";
  for (int32_t i = 0; i < defence; ++i) icons += u"#{defence16}";
  if (attack > 0) hintLines += Localize(u"\n$hierarchy.fame.bonus5");
  if (defence > 0) hintLines += Localize(u"\n$hierarchy.fame.bonus6");
}

std::u16string ColumnLetters(int32_t n) {
  if (n < 0) n = 0;
  std::u16string out;
  while (true) {
    out.insert(out.begin(), static_cast<char16_t>(u'A' + n % 26));
    if (n < 26) break;
    // The extra 1 is what makes the numbering bijective, with no zero digit: 26 writes A, goes on
    // with (26 - 0 - 1) / 26 = 0 and puts another A in front, giving AA; 701 gives ZZ and 702 AAA.
    n = (n - n % 26 - 1) / 26;
  }
  return out;
}

int32_t ClanRankGridToTopKind(int32_t gridIndex) {
  return gridIndex >= 0 && gridIndex <= 5 ? gridIndex * 2 : 0;
}

}  // namespace qlx
