/*
 * Works out what the player card shows one viewer at one moment, without touching a component.
 * Compute copies the player record, settles the viewer's rights first and then fills a map of
 * parts keyed by component name; the helpers build the status line, title, info text and award
 * icons from that same copy. FindPlayerCardAttackItem has to run before Compute, because the
 * attack hint depends on the item stored in the card. Times are server times in units of which
 * 600,000,000 make a minute.
 */
#include "client/social/playercard/PlayerCardView.h"

#include <cmath>
#include <limits>

#include "client/gui/AwardText.h"
#include "client/net/PlayerCardData.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/text/WrapText.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationArea.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/PlayerRank.h"
#include "game/model/PlayerTables.h"
#include "game/model/ServerTime.h"
#include "game/model/SpecialProto.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"

namespace qlx {

namespace {

// Bits of Player::flags. PlayerInfoScreen.cpp repeats the administrator, stats, awards and
// deserter bits under its own names, so a changed value has to change in both places.
constexpr uint16_t kCardFlagDeserter = 0x0004;
constexpr uint16_t kCardFlagModerator1 = 0x0008;
constexpr uint16_t kCardFlagStatsVisible = 0x0010;
constexpr uint16_t kCardFlagDonater = 0x0020;
constexpr uint16_t kCardFlagModerator2 = 0x0040;
constexpr uint16_t kCardFlagAdmin = 0x0080;
constexpr uint16_t kCardFlagAwardsHidden = 0x0100;
constexpr uint16_t kCardFlagInvisible = 0x0400;
constexpr uint16_t kCardFlagOldBanForever = 0x0800;
constexpr uint16_t kCardFlagWarning = 0x1000;
constexpr uint8_t kCardMayGetMoney = 0x02;
constexpr uint8_t kCardAccountMayGive = 0x02;
constexpr int32_t kCardOffline = 4;
constexpr int32_t kCardLeaderRole = 7;
constexpr int32_t kCardRecruiterRole = 2;
constexpr int32_t kCardSpecialKind = 10;
constexpr int32_t kCardAttackSpecial = 1;
constexpr int32_t kCardAwardKinds = 18;
constexpr int32_t kCardAwardsPerRow = 9;
// With a minute at 600,000,000 units this is five seconds; a silence or ban with no more than that
// left is not mentioned.
constexpr int64_t kCardGrace = 50'000'000;
constexpr int64_t kCardMinute = 600'000'000;
constexpr int64_t kCardHour = 36'000'000'000;
// Divided by kCardHour this is -720, that is thirty days past the end of a ban.
constexpr int64_t kCardOldBan = -25'920'000'000'000;
constexpr int64_t kCardBanForever = -1;
constexpr float kCardInfoWidth = 250.0f;
constexpr int32_t kCardInfoWordLength = 30;

// Of returns a reference to this for an unknown name, so it has to outlive each call.
const PlayerCardPart kCardNoPart;

std::u16string CardDecimal(int64_t value) { return WidenString(std::to_string(value)); }

// Adds its pieces in a fixed order: presence, time, address, place, silence, ban, penalties. It
// reads locationStatus, isAdmin and isSelf from view, so Compute must have set these before the
// call.
std::u16string CardStatusLine(const Player& shown, const Player& viewer, const PlayerCardData& card,
                              const PlayerCardView& view, bool moderator, bool outranks, int64_t now,
                              const LocationManager& locations) {
  const bool offline = view.locationStatus == kCardOffline;
  std::u16string text = Localize(offline ? u"$hierarchy.playerlocationstatus.offline"
                                         : u"$hierarchy.playerlocationstatus.online");
  const int64_t statusTime = shown.times[2];
  if (statusTime != 0 && (offline || moderator)) {
    const std::string when = FormatDateTime(static_cast<uint64_t>(ToLocalTime(statusTime)), true, false, 0);
    text += FormatText(Localize(u"$hierarchy.playerlocationstatus.tilltime"), {WidenString(when)});
  }
  if (view.isAdmin) text += FormatText(u" [%s]", {WidenString(shown.addressLog.GetDottedAddress(0))});
  const IntrusivePtr<LocationArea> area = locations.Find(shown.area, false);
  if (!offline && area && ((shown.flags & kCardFlagInvisible) == 0 || outranks)) {
    text += FormatText(Localize(u"$hierarchy.playerlocationstatus.areaname"), {area->GetTitle()});
    if (!card.combatName.empty())
      text += FormatText(Localize(u"$hierarchy.playerlocationstatus.combatname"),
                         {StripAllMarkup(card.combatName)});
  }
  const int64_t silence = shown.times[1] - now;
  if (silence > kCardGrace)
    text += FormatText(Localize(u"$hierarchy.playerlocationstatus.silencedfor"), {silence / kCardMinute});
  const int64_t bannedUntil = shown.times[0];
  // Tested before the subtraction, because -1 minus now would look like a ban that ended long ago.
  if (bannedUntil == kCardBanForever) {
    text += Localize(u"$hierarchy.playerlocationstatus.bannedforever");
  } else {
    const int64_t ban = bannedUntil - now;
    if (ban > kCardGrace) {
      // Hours come first, then the minutes of the remainder: 54,000,000,000 units give 1 and 30.
      text += FormatText(
          Localize(u"$hierarchy.playerlocationstatus.bannedfor"),
          {static_cast<int32_t>(ban / kCardHour), static_cast<int32_t>(ban % kCardHour / kCardMinute)});
    } else if ((shown.flags & kCardFlagOldBanForever) != 0 && ban < kCardOldBan) {
      // With the old-ban flag, a ban that ran out more than 720 hours ago still reads as
      // permanent; one that ended more recently adds nothing.
      text += Localize(u"$hierarchy.playerlocationstatus.bannedforever");
    }
  }
  const int32_t first = shown.counters[0];
  const int32_t second = shown.counters[1];
  // Moderators see the counters as soon as one is not zero, players on their own card only from a
  // first counter of 2. The text takes the second counter before the first.
  if ((moderator || (view.isSelf && first >= 2)) && (first != 0 || second != 0))
    text += FormatText(Localize(u"$hierarchy.playerlocationstatus.punishstat"), {second, first});
  (void)viewer;
  return text;
}

std::u16string CardTitle(const Player& shown, bool admin) {
  // Nick and ref are stripped one by one before the colour and icon tags are added; stripping the
  // finished title would take those tags out as well.
  std::u16string title = StripAllMarkup(WidenString(shown.nick));
  if (admin && shown.country != 0 && shown.country < CountryCodes.size())
    title += u" #{!0xFF0000FF}" + WidenString(CountryCodes[shown.country]) + u"#{!}";
  if (shown.ref.size() >= 4) title += u" {" + StripAllMarkup(WidenString(shown.ref)) + u"}";
  if ((shown.flags & kCardFlagWarning) != 0) title = u"#{warning16}" + title;
  return title;
}

std::u16string CardInfoText(const Player& shown) {
  std::vector<std::u16string> lines;
  std::u16string wrapped;
  // wrapped is not used afterwards: the text is put together from lines, so that each wrapped line
  // gets its own prefix.
  WrapText(wrapped, StripLinkMarkup(shown.statusText), kCardInfoWidth, 0, kCardInfoWordLength, &lines);
  std::u16string text;
  for (const std::u16string& line : lines) text += u"\n#[*0]" + line;
  if (text.empty()) text = Localize(u"$hierarchy.Stat.infomsgempty");
  return text;
}

// Fills the icons and places them in one or two centred rows. Hidden awards are listed, at a lower
// alpha, for a privileged viewer and left out for others. isSelf and isAdmin must be set in view
// already, since they decide whether the hint includes progress.
void CardAwards(PlayerCardView& view, const Player& shown, const Player& viewer, bool privileged) {
  const bool hidden = (shown.flags & kCardFlagAwardsHidden) != 0;
  view.awardAlpha = hidden ? 0x77 : 0xFF;
  if (hidden && !privileged) return;
  for (int32_t kind = 0; kind < kCardAwardKinds; ++kind) {
    const int32_t level = shown.awards.GetLevel(kind);
    if (level == 0) continue;
    PlayerCardAward award;
    award.caption = FormatAwardIconTag(kind, static_cast<uint8_t>(level), true);
    award.hint = FormatAwardDescription(kind, static_cast<uint8_t>(level), false, viewer.level < 8);
    if (view.isSelf || view.isAdmin)
      award.hint += FormatAwardProgress(shown.awards, shown.statistics[12], kind);
    view.awards.push_back(award);
  }
  // The placing below knows two rows only. Eighteen kinds cannot exceed 18 icons, so this cut
  // matters once kCardAwardKinds grows.
  if (view.awards.size() > static_cast<size_t>(2 * kCardAwardsPerRow))
    view.awards.resize(static_cast<size_t>(2 * kCardAwardsPerRow));
  const auto total = static_cast<int32_t>(view.awards.size());
  for (int32_t i = 0; i < total; ++i) {
    const int32_t row = i / kCardAwardsPerRow;
    // The row's own icon count centres it. With 11 awards the first row has 9, x running from -128
    // to 128, and the second has 2, at -16 and 16 with y 32.
    const int32_t inRow = row == 0 ? std::min(total, kCardAwardsPerRow) : total - kCardAwardsPerRow;
    const int32_t column = i % kCardAwardsPerRow;
    view.awards[static_cast<size_t>(i)].x = static_cast<float>(32 * column - 16 * (inRow - 1));
    view.awards[static_cast<size_t>(i)].y = static_cast<float>(32 * row);
  }
}

}  // namespace

const PlayerCardPart& PlayerCardView::Of(const std::string& name) const {
  const auto found = parts.find(name);
  return found != parts.end() ? found->second : kCardNoPart;
}

IntrusivePtr<Stuff> FindPlayerCardAttackItem(const std::array<IntrusivePtr<GameContainer>, 3>& containers,
                                             const std::string& nick) {
  const std::string wanted = ToUpper(nick);
  IntrusivePtr<Stuff> found;
  for (const IntrusivePtr<GameContainer>& container : containers) {
    if (!container) continue;
    for (const IntrusivePtr<Stuff>& item : container->GetItems()) {
      if (!item || !item->prototype || item->prototype->GetKind() != kCardSpecialKind) continue;
      const auto* special = dynamic_cast<const SpecialProto*>(item->prototype.get());
      if (!special || special->kind != kCardAttackSpecial || ToUpper(item->specialText) != wanted) continue;
      found = item;
      // Leaves only the inner loop, so the next container is still searched and may replace this
      // find.
      break;
    }
  }
  return found;
}

// An empty key makes Compute fall back to the ordinary attack hint. For a status above 11 that
// hint appears on a disabled button, as only status 0 enables it.
std::u16string AttackStatusKey(int32_t attackStatus) {
  switch (attackStatus) {
    case 1:
      return u"$hierarchy.attack.err4";
    case 2:
    case 3:
    case 6:
    case 7:
    case 8:
    case 10:
      return u"$hierarchy.attack.err3";
    case 4:
      return u"$hierarchy.attack.err1";
    case 5:
      return u"$hierarchy.attack.err5";
    case 9:
      return u"$hierarchy.attack.err2";
    case 11:
      return u"$hierarchy.attack.err6";
    default:
      return {};
  }
}

int32_t QuitPercent(int32_t lost, int32_t quit) {
  if (lost == 0) return 0;
  // Adding 0.5 before floor rounds halves up: 1 quit in 8 losses is 12.5 and becomes 13, 1 in 3
  // becomes 33.
  const float value = std::floor(static_cast<float>(quit) / static_cast<float>(lost) * 100.0f + 0.5f);
  if (std::isnan(value)) return 0;
  // A float beyond the int range must not be cast, as that is undefined. The largest int32_t
  // becomes 2147483648.0 as a float, one too many, hence >= and not >.
  if (value >= static_cast<float>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<float>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Without a player the view comes back with no parts. Otherwise the order counts: viewer facts,
// then the deserter flag and the location status, then the parts that read them.
PlayerCardView PlayerCardView::Compute(const PlayerCardViewer& viewerIn, const PlayerCardData& card,
                                       const PlayerCardLists& lists, int64_t serverNow,
                                       const LocationManager& locations, const ClanTagBlock* clanTags) {
  PlayerCardView view;
  if (!card.player) return view;
  static const Player kNoViewer;
  const Player& viewer = viewerIn.player ? *viewerIn.player : kNoViewer;
  // A copy, so that the deserter flag set below stays out of the card's own record.
  Player shown = *card.player;
  const std::string& nick = shown.nick;
  const std::u16string wideNick = WidenString(nick);

  // Viewer facts.
  view.isAdmin = (viewer.flags & kCardFlagAdmin) != 0;
  const bool moderator = (viewer.flags & (kCardFlagModerator2 | kCardFlagAdmin)) != 0;
  const int32_t viewerLevel = PlayerModeratorLevel(viewer.flags);
  // An equal level is enough, but level 0 outranks nobody: 1 against 1 holds, 0 against 0 does
  // not.
  const bool outranks = viewerLevel >= 1 && viewerLevel >= PlayerModeratorLevel(shown.flags);
  view.isSelf = viewer.id == shown.id;
  const bool self = view.isSelf;
  const bool sameClan = viewer.clanId != 0 && viewer.clanId == shown.clanId;
  const bool isFriend = lists.isFriend;
  const bool ignored = lists.isIgnored;
  const bool seesHidden = viewer.abilities.GetValue(11) > 0;
  const bool privileged = moderator || self || seesHidden;
  const int32_t role = viewer.clanRole;

  view.deserter = shown.times[4] > serverNow;
  // The flag follows the time and is set before RankIconMarkup and RankStageText receive the
  // flags.
  if (view.deserter) shown.flags |= kCardFlagDeserter;

  // References into a std::map stay valid while more parts are inserted, which title, trade,
  // attack and the others below depend on.
  auto& parts = view.parts;
  PlayerCardPart& title = parts["title"];
  title.caption = CardTitle(shown, view.isAdmin);
  if (view.isAdmin) title.hint = FormatText(u"Money: %d + %d", {shown.GetMoney(1), shown.GetMoney(2)});

  view.locationStatus = card.locationStatus;
  // From here on the adjusted status counts, so an invisible player looks offline in the buttons
  // and the status line too.
  if ((shown.flags & kCardFlagInvisible) != 0 && !outranks) view.locationStatus = kCardOffline;
  const bool offline = view.locationStatus == kCardOffline;

  parts["givemoneybtn"].visible = !self && !ignored && !offline && viewer.level >= 5 &&
                                  (viewerIn.accountFlags & kCardAccountMayGive) != 0 &&
                                  (shown.away & kCardMayGetMoney) != 0 &&
                                  ((shown.flags | viewer.flags) & kCardFlagWarning) == 0;
  // Must stay the money entry of the key table and of RequestLine; the friend, ignore, clan and
  // leader tags below depend on them likewise.
  parts["givemoneybtn"].tag = 8;
  parts["adminpanel"].visible = view.isAdmin;

  PlayerCardPart& trade = parts["tradebtn"];
  trade.hint = FormatText(Localize(u"$hierarchy.Screen.Main.trade_with"), {wideNick});
  trade.visible = !self;
  trade.enabled = view.locationStatus == 0 && viewerIn.lobbyOpen;
  trade.tag = 9;

  std::u16string icon;
  std::u16string stage;
  RankIconMarkup(icon, shown.GetRankStage(), shown.flags);
  RankStageText(stage, shown.GetRankStage(), shown.flags);
  parts["playerrankvalue"].caption = icon + u" #{~0}" + stage;

  parts["playerclan"].visible = shown.clanId > 0;
  // A player without a clan has no clan to ask about.
  parts["claninfobtn"].visible = shown.clanId > 0;
  if (shown.clanId != 0 && clanTags) {
    if (const IntrusivePtr<ClanTag> tag = clanTags->Find(static_cast<uint16_t>(shown.clanId)))
      parts["playerclanvalue"].caption = tag->GetDisplayName();
  }
  parts["playerlevelvalue"].caption = CardDecimal(shown.level);
  parts["playerexpvalue"].caption = CardDecimal(shown.statistics[0]);
  parts["donatermark"].visible = moderator && (shown.flags & kCardFlagDonater) != 0;

  const bool statsVisible = (shown.flags & kCardFlagStatsVisible) != 0;
  const bool canSee = privileged || statsVisible;
  parts["seestathint"].visible = !canSee;
  if (canSee) {
    // Grey digits tell a privileged viewer that the numbers are hidden from other players.
    const std::u16string prefix = statsVisible ? u"" : u"#{!0xFF999999}";
    const auto& s = shown.statistics;
    parts["gamewinsvalue"].caption = prefix + CardDecimal(s[5]);
    parts["gamelostvalue"].caption = prefix + CardDecimal(s[6]);
    parts["unitkilledlostvalue"].caption = prefix + CardDecimal(s[1]) + u" / " + CardDecimal(s[2]);
    parts["damagetakengivenvalue"].caption = prefix + CardDecimal(s[4]) + u" / " + CardDecimal(s[3]);
  }

  PlayerCardPart& attack = parts["attackbtn"];
  attack.visible =
      !self && viewer.clanId != 0 && (viewer.flags & (kCardFlagModerator1 | kCardFlagModerator2)) == 0;
  attack.enabled = viewerIn.overloadedUnit < 0 && card.attackStatus == 0;
  // An overloaded unit is named before the attack status, since either one disables the button but
  // only one hint fits.
  if (viewerIn.overloadedUnit >= 0) {
    attack.hint = Localize(u"$hierarchy.Screen.PreGame.overloaded");
  } else if (const std::u16string key = AttackStatusKey(card.attackStatus); !key.empty()) {
    attack.hint = Localize(key);
  } else {
    attack.hint = Localize(card.attackItem ? u"$hierarchy.attack.hint2" : u"$hierarchy.attack.hint");
  }

  const bool awardsHidden = (shown.flags & kCardFlagAwardsHidden) != 0;
  parts["unhideawardbtn"].visible = self && shown.awards.AnyFlag();
  parts["unhideawardbtn"].hint = Localize(awardsHidden ? u"$hierarchy.Stat.awardvisible_on_hint"
                                                       : u"$hierarchy.Stat.awardvisible_off_hint");
  parts["unhidestatsbtn"].visible = self;
  parts["unhidestatsbtn"].hint = Localize(statsVisible ? u"$hierarchy.Stat.statvisible_off_hint"
                                                       : u"$hierarchy.Stat.statvisible_on_hint");
  // times[1] is the end of a silence, as in CardStatusLine, so a silenced player without moderator
  // rights cannot edit the text on their own card.
  parts["infoeditbtn"].visible = moderator || (self && viewer.times[1] <= serverNow);

  const int32_t quit = shown.statistics[7];
  view.quitPercent = QuitPercent(shown.statistics[6], quit);
  std::u16string quitText = CardDecimal(quit);
  if (moderator) quitText += u" (" + CardDecimal(view.quitPercent) + u"%)";
  parts["gamequitvalue"].caption = quitText;
  // Both must exceed 5: 6 quits in 100 losses show, 6 in 200 are 3 percent and stay hidden, except
  // from moderators.
  const bool quitShown = moderator || (view.quitPercent > 5 && quit > 5);
  parts["gamequit"].visible = quitShown;
  const bool dropAllowed = view.isAdmin || (self && viewer.abilities.GetValue(7) != 0);
  PlayerCardPart& drop = parts["dropquitstatbtn"];
  drop.enabled = dropAllowed && quit != 0;
  drop.visible = (view.isAdmin || self) && quitShown;
  drop.hint =
      Localize(dropAllowed ? u"$hierarchy.Stat.quitstatbtn_hint" : u"$hierarchy.Stat.quitstatbtn_hint2");

  parts["status"].caption =
      CardStatusLine(shown, viewer, card, view, moderator, outranks, serverNow, locations);

  for (size_t i = 0; i < card.units.size(); ++i) {
    // Panels count from 1 and units from 0. The slash tells CardPartComponent to look for the
    // child inside that panel.
    const std::string panel = "unitpanel" + std::to_string(i + 1) + "/";
    parts[panel + "renamebtn"].visible = view.isAdmin || (self && viewer.abilities.GetValue(8) != 0);
    const IntrusivePtr<Unit>& unit = card.units[i];
    parts[panel + "unitname"].caption = unit ? StripAllMarkup(WidenString(unit->name)) : std::u16string();
    if (unit && (view.isAdmin || self)) {
      std::u16string info;
      unit->outfit.BuildInfoText(info, serverNow);
      if (!info.empty()) {
        parts[panel + "unitface"].enabled = true;
        parts[panel + "unitface"].hint = info;
      }
    }
  }

  parts["saybtn"].visible = !self;

  PlayerCardPart& friendButton = parts["friendbtn"];
  friendButton.tag = isFriend ? 1 : 0;
  friendButton.hint = Localize(isFriend ? u"$hierarchy.Screen.Main.friendlist_del"
                                        : u"$hierarchy.Screen.Main.friendlist_add");
  friendButton.plusVisible = !isFriend;
  friendButton.minusVisible = isFriend;
  // An offline friend can still be removed, while an offline stranger cannot be added.
  friendButton.visible = !ignored && !self && (!offline || isFriend);

  PlayerCardPart& ignoreButton = parts["ignorebtn"];
  ignoreButton.tag = ignored ? 3 : 2;
  ignoreButton.hint =
      Localize(ignored ? u"$hierarchy.Screen.Main.ignorelist_del" : u"$hierarchy.Screen.Main.ignorelist_add");
  ignoreButton.plusVisible = !ignored;
  ignoreButton.minusVisible = ignored;
  // The ignored test lets a friend who is also ignored be taken off the list.
  ignoreButton.visible = (!isFriend || ignored) && !self &&
                         (shown.flags & (kCardFlagModerator1 | kCardFlagModerator2 | kCardFlagAdmin)) == 0;

  PlayerCardPart& clan = parts["clanbtn"];
  // Tested before sameClan, because a clan member's own card matches both and would otherwise
  // offer a dismissal.
  if (self) {
    clan.tag = 6;
    clan.hint = Localize(u"$hierarchy.Screen.Main.clan_leave");
  } else if (sameClan) {
    clan.tag = 5;
    clan.hint = Localize(u"$hierarchy.Screen.Main.clan_dismiss");
  } else {
    clan.tag = 4;
    clan.hint = Localize(u"$hierarchy.Screen.Main.clan_invite");
  }
  clan.plusVisible = !sameClan;
  clan.minusVisible = sameClan;
  if (sameClan) {
    // A leader may dismiss others but not leave, anyone else may leave, and a recruiter may
    // dismiss members of role 0.
    clan.visible = (role == kCardLeaderRole && !self) || (role != kCardLeaderRole && self) ||
                   (role == kCardRecruiterRole && shown.clanRole == 0);
  } else {
    clan.visible = (role == kCardLeaderRole || role == kCardRecruiterRole) && shown.clanId == 0 && !offline &&
                   !view.deserter && shown.GetRankStage() > 1;
  }

  PlayerCardPart& leader = parts["clanleaderbtn"];
  leader.tag = 7;
  leader.visible = sameClan && role == kCardLeaderRole && !self && !offline;

  parts["info"].caption = CardInfoText(shown);
  CardAwards(view, shown, viewer, privileged);
  return view;
}

}  // namespace qlx
