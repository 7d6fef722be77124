/*
 * Holds the calculations behind the battle panels: the action-point row, the lines of the player
 * list, the clan panel's layout and the outcome of a click on a clan feature. The functions draw
 * and send nothing; they turn the values passed in into markup, coordinates or a decision that the
 * caller carries out. The fitted player line builds on the plain one, trying shorter nicks until
 * the caller's measure accepts the width. The click rules run from the general refusals to the
 * needs of the single feature.
 */
#include "client/battle/BattlePanelRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/battle/TeamColors.h"
#include "game/model/ModelTables.h"
#include "game/model/Player.h"
#include "game/model/PlayerItem.h"

namespace qlx {

namespace {

constexpr int32_t kApModeAction = 0;
constexpr int32_t kApModeMove = 1;
constexpr size_t kLineLimit = 1000;
constexpr uint32_t kDeadNickColour = 0xBB000000u;
// Below this relative luminance a glyph reads better on the list's light plate than in a black outline.
constexpr double kOutlineLuminanceFrom = 0.12;
constexpr uint32_t kPanelUnknownColour = 0xFFFFFFFFu;
constexpr uint16_t kModeratorBit = 0x0080;
constexpr uint8_t kAbortFlag = 0x04;
constexpr int32_t kStatusDisconnected = 2;
constexpr int32_t kStatusSpectator = 3;
// The flag mark's colour by captured share: below 0.34 white, below 0.67 yellow, else red.
constexpr float kFlagShareLow = 0.34f;
constexpr float kFlagShareHigh = 0.67f;
constexpr uint32_t kFlagMarkWhite = 0xFFFFFFFFu;
constexpr uint32_t kFlagMarkYellow = 0xFFFFFF00u;
constexpr uint32_t kFlagMarkRed = 0xFFFF2222u;

// Clan panel: buttons 66 apart, at least three columns. Its left edge lies 200 pixels right of the window's
// left edge up to a window 1024 wide; a wider window keeps it there, 312 left of the middle, beside the HUD's
// cluster, which keeps to the middle. Its columns end 10 short of the right edge.
constexpr float kClanCell = 66.0f;
constexpr float kClanHalfCell = 33.0f;
constexpr float kClanLeftFromEdge = 200.0f;
constexpr float kClanLeftFromMiddle = 312.0f;
constexpr float kClanFreeRight = 10.0f;
constexpr int32_t kClanMinColumns = 3;
constexpr float kClanMargin = 38.0f;
// The panel's last row above the bottom edge: clear of the bag button and the action points beside it.
constexpr float kClanAboveBottom = 160.0f;
constexpr int32_t kClanFeatureSlots = 20;
// Shock and blindness are fractions: recovery needs at least this much.
constexpr float kRecoveryFrom = 0.01f;

// The lit icons are the last ones of the row: with count 5 and highlighted 2, icons 3 and 4 are
// lit. The caller keeps highlighted no larger than count.
void AppendIcons(std::u16string& out, int32_t count, int32_t highlighted, std::u16string_view plain,
                 std::u16string_view lit) {
  for (int32_t i = 0; i < count; ++i) out += i >= count - highlighted ? lit : plain;
}

uint32_t PanelTeamColourOr(int32_t index, uint32_t fallback) {
  return TeamColors::Find(index).value_or(fallback);
}

// Undoes the sRGB transfer curve for one channel, giving 0 to 1. The mask lets callers pass a
// colour shifted right without clearing the higher bits.
double LinearChannel(uint32_t byte) {
  const double c = static_cast<double>(byte & 0xFFu) / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The nick as shown, cut after length characters (never inside a surrogate pair) with "..." added.
std::u16string CutNick(std::u16string nick, size_t length) {
  if (length >= nick.size()) return nick;
  // A high surrogate as the last kept unit would lose its partner, so the cut moves one unit back.
  if (length > 0 && nick[length - 1] >= 0xD800 && nick[length - 1] <= 0xDBFF) --length;
  nick.resize(length);
  return nick + u"...";
}

}  // namespace

ActionPointCaption BuildActionPointCaption(int8_t common, int8_t move, int8_t lost, int32_t mode,
                                           int32_t cost) {
  const int32_t a = std::max<int32_t>(common, 0);
  const int32_t b = std::max<int32_t>(move, 0);
  const int32_t c = std::max<int32_t>(lost, 0);
  cost = std::max(cost, 0);
  int32_t costA = 0;
  int32_t costB = 0;
  // Move points are spent first: with 3 common and 2 move points a move of cost 4 lights both move
  // icons and 2 common ones. Any other mode but the action mode lights nothing.
  if (mode == kApModeMove && cost <= a + b) {
    costB = std::min(cost, b);
    costA = cost - costB;
  } else if (mode == kApModeAction) {
    // An action dearer than the common points lights all of them, unlike a move that is too dear.
    costA = std::min(cost, a);
  }
  ActionPointCaption caption;
  AppendIcons(caption.icons, a, costA, ActionPointIconMarkups[0], ActionPointIconMarkups[1]);
  AppendIcons(caption.icons, b, costB, ActionPointIconMarkups[2], ActionPointIconMarkups[3]);
  AppendIcons(caption.icons, c, 0, ActionPointIconMarkups[4], ActionPointIconMarkups[4]);
  // The sum uses the raw values, not the clamped ones: common -1 and move 3 show three icons but
  // the counter 2. Widening to int32_t keeps the sum from overflowing.
  caption.counter = WidenString(std::to_string(int32_t(common) + int32_t(move)));
  return caption;
}

// Weighs the linear channels by their share in perceived brightness and ignores alpha. Pure blue
// gives 0.0722 and counts as too dark; pure red gives 0.2126 and does not.
bool IsTooDarkForOutline(uint32_t argb) {
  const double luminance =
      0.2126 * LinearChannel(argb >> 16) + 0.7152 * LinearChannel(argb >> 8) + 0.0722 * LinearChannel(argb);
  return luminance < kOutlineLuminanceFrom;
}

std::optional<std::u16string> BuildPlayerLine(const PlayerItem& player, int32_t liveUnits,
                                              std::u16string_view clanIcon, const PlayerListViewer& viewer,
                                              size_t nickLength) {
  const bool staff = (viewer.playerFlags & Player::kFlagModeratorMask) != 0;
  const bool moderator = (viewer.playerFlags & kModeratorBit) != 0;
  bool alive = liveUnits > 0;
  if (player.status == kStatusSpectator) {
    if (!staff) return std::nullopt;
    // A listed spectator has no need of living units: it keeps its own colour instead of the
    // fallen players' one.
    alive = true;
  }
  const int64_t id = player.player ? player.player->id : 0;
  const std::string nick = player.player ? player.player->nick : std::string();
  const int32_t level = player.player ? player.player->level : 0;
  const uint32_t colour = alive ? PanelTeamColourOr(player.colour, kPanelUnknownColour) : kDeadNickColour;
  // Markup is stripped before the cut, so a nick can neither style the line nor be cut in the
  // middle of a tag.
  const std::u16string shown = CutNick(StripAllMarkup(Utf8ToWide(nick)), nickLength);
  std::u16string line =
      FormatText(IsTooDarkForOutline(colour) ? u"#{~-1}#{!0x%X}%s %s [%d]#{~}" : u"#{!0x%X}%s %s [%d]",
                 {colour, clanIcon, shown, level}, kLineLimit);
  if ((id != 0 && id == viewer.playerId) || player.team == viewer.ownTeam) line = u"#{friendunit}" + line;
  if (!viewer.freeForAll) {
    line += FormatText(u" #{!0x%X}#{teamcolor}", {PanelTeamColourOr(player.team, kPanelUnknownColour)},
                       kLineLimit);
  }
  // A negative count means that the line carries no flag mark at all.
  if (player.capturedFlags >= 0) {
    uint32_t mark = kFlagMarkWhite;
    // The check for zero keeps the division below valid; the mark then stays white. Of 3 flags
    // needed, 1 gives 0.333 and white, 2 give 0.667 and yellow, 3 give red.
    if (viewer.flagGame && player.flagsNeeded != 0) {
      const float share = static_cast<float>(player.capturedFlags) / static_cast<float>(player.flagsNeeded);
      mark = share < kFlagShareLow ? kFlagMarkWhite : share < kFlagShareHigh ? kFlagMarkYellow : kFlagMarkRed;
    }
    line += FormatText(u" #{flag}#{!0x%X}%2d/%d", {mark, int32_t(player.capturedFlags), player.flagsNeeded},
                       kLineLimit);
  }
  // Prefixes added later stand further left, so the order of these steps is the order on screen,
  // read backwards.
  if (player.status == kStatusDisconnected) line = u"(disconnected) " + line;
  if ((moderator || alive) && (player.battleFlags & kAbortFlag) != 0) line += u"#{btn_abort}";
  // Only the viewer's own line is marked, and only during the viewer's own turn.
  if (id != 0 && id == viewer.turnPlayerId && viewer.turnPlayerId == viewer.playerId) {
    line = u"#[!0x77FFFFFF]" + line;
  }
  return line;
}

std::optional<std::u16string> BuildFittedPlayerLine(
    const PlayerItem& player, int32_t liveUnits, std::u16string_view clanIcon, const PlayerListViewer& viewer,
    float room, const std::function<float(std::u16string_view)>& measure) {
  std::optional<std::u16string> line = BuildPlayerLine(player, liveUnits, clanIcon, viewer);
  // A hidden player, a missing measure function or a line that already fits ends the work here.
  if (!line || !measure || measure(*line) <= room) return line;
  // Counted on the stripped nick, the same text that BuildPlayerLine cuts, so that the lengths
  // tried below mean the same there.
  const size_t whole = player.player ? StripAllMarkup(Utf8ToWide(player.player->nick)).size() : 0;
  // Widths grow with the nick's length: the longest cut that fits, by halving.
  size_t fitting = 0;
  size_t tooLong = whole;
  // tooLong is known not to fit, while fitting is either measured or still 0. With 8 characters of
  // which 5 fit, the loop tries 4, 6 and 5 and stops at 5 and 6.
  while (tooLong - fitting > 1) {
    const size_t middle = fitting + (tooLong - fitting) / 2;
    const std::optional<std::u16string> cut = BuildPlayerLine(player, liveUnits, clanIcon, viewer, middle);
    if (cut && measure(*cut) <= room) {
      fitting = middle;
    } else {
      tooLong = middle;
    }
  }
  // Length 0 was never measured: it is the fallback, leaving just the dots of a nick that is not
  // empty.
  return BuildPlayerLine(player, liveUnits, clanIcon, viewer, fitting);
}

ClanPanelGeometry ComputeClanPanelGeometry(int32_t count, float width, float height) {
  ClanPanelGeometry g;
  count = std::max(count, 0);
  const float left = -std::min(width / 2.0f - kClanLeftFromEdge, kClanLeftFromMiddle);
  // At width 1024 left is -312, and (512 - 10 + 312) / 66 leaves room for 12 columns; at width 800
  // left is -200 and 8 fit.
  const auto fit = static_cast<int32_t>(std::floor((width / 2.0f - kClanFreeRight - left) / kClanCell));
  g.columns = std::max(kClanMinColumns, std::min(count, fit));
  // Rounds up: 13 buttons in 12 columns take 2 rows. The minimum of three columns keeps the
  // divisor above zero, and a count of 0 gives 0 rows.
  g.rows = (count + g.columns - 1) / g.columns;
  g.halfWidth = static_cast<float>(g.columns - 1) * kClanHalfCell;
  const float hw = g.halfWidth;
  const float lastRow = static_cast<float>(g.rows - 1) * kClanCell;
  g.buttonRoot = Vector3f(-hw, 0.0f, -2.0f);
  g.frameMin = Vector2f(-(hw + kClanMargin), -70.0f);
  g.frameMax = Vector2f(hw + kClanMargin, lastRow + kClanMargin);
  g.closeButton = Vector3f(hw + 18.0f, -51.0f, -10.2f);
  // Adding half the frame's width puts the frame's left edge exactly at left. Vertically the panel
  // rises with each further row, so that the lower edge of the last row stays 160 above the
  // window's bottom.
  g.panel = Vector3f(left + hw + kClanMargin, height / 2.0f - kClanAboveBottom - (lastRow + kClanHalfCell),
                     -144.0f);
  g.width = static_cast<int32_t>(2.0f * (hw + kClanMargin));
  g.height = static_cast<int32_t>(lastRow + kClanHalfCell + 75.0f);
  return g;
}

Vector3f ClanButtonPosition(int32_t index, int32_t columns) {
  // Keeps the remainder and the division below from dividing by zero. With 12 columns, index 13
  // lands in the second column of the second row, at 66, 66.
  columns = std::max(columns, 1);
  index = std::max(index, 0);
  return Vector3f(static_cast<float>(index % columns) * kClanCell,
                  static_cast<float>(index / columns) * kClanCell, -1.0f);
}

// The first refusal that applies decides the message, so the order of the checks matters. A click
// while walking or on an unknown slot is ignored without any message.
ClanClickOutcome DecideClanFeatureClick(int32_t feature, const ClanClickFacts& facts) {
  ClanClickOutcome out;
  if (facts.walking || feature < 0 || feature >= kClanFeatureSlots) return out;
  if (facts.usedThisTurn) return {.message = 0};
  if (!facts.ownTurnEntry) return {.message = 2};
  if (facts.level <= 0) return {.message = 1};
  // A unit is asked for here only when the feature costs points; free features that need one are
  // caught by the check below.
  if (facts.cost != 0 && (!facts.hasUnit || facts.cost > facts.unitCommonPoints)) return {.message = 3};
  // From here on the mode is reset even when the feature's own condition fails with message 5.
  out.resetMode = true;
  // Sets either the refusal or the action with its mode, never both; a missing unit refuses
  // whatever the condition says.
  const auto needs = [&out, &facts](bool condition, ClanClickAction action, int32_t mode) {
    if (!facts.hasUnit || !condition) {
      out.message = 5;
      return;
    }
    out.action = action;
    out.mode = mode;
  };
  switch (feature) {
    // The one listed feature that starts without asking for a unit.
    case 5:
      out.action = ClanClickAction::kActionMode;
      out.mode = 8;
      break;
    case 6:
      needs(true, ClanClickAction::kActionMode, 6);
      break;
    case 11:
      needs(true, ClanClickAction::kActionMode, 7);
      break;
    case 7:
    case 12:
    case 16:
      needs(true, ClanClickAction::kPendingBonus, 0);
      break;
    case 8:
      needs(facts.unitShock >= kRecoveryFrom, ClanClickAction::kSendRequest, 0);
      break;
    case 9:
      needs(facts.unitBlindness >= kRecoveryFrom, ClanClickAction::kSendRequest, 0);
      break;
    case 10:
      needs(facts.unitPoison >= 1, ClanClickAction::kSendRequest, 0);
      break;
    case 13:
    case 14:
      needs(true, ClanClickAction::kSendRequest, 0);
      break;
    // The remaining slots carry no action of their own, yet the click still resets the mode and
    // closes the panel.
    default:
      break;
  }
  // A message keeps the panel open; a click that went through closes it.
  out.closePanel = out.message < 0;
  return out;
}

}  // namespace qlx
