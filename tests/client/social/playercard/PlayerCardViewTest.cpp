/*
 * Checks how a player card is computed from a viewer, the shown player's data, the viewer's lists
 * and a fixed time, without opening a screen. A test builds two Player records, hands them to one
 * of the fixture's Show overloads, and reads the returned view by component name through Of. A
 * property without a value means that the view says nothing about it, which several tests tell
 * apart from an empty or false one. The text localizer and the award settings are shared by the
 * whole process, so the fixture resets both after a test.
 */
#include "client/social/playercard/PlayerCardView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/net/PlayerCardData.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "game/model/AwardManager.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/GameContainer.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/SpecialProto.h"
#include "game/model/Stuff.h"
#include "game/model/Unit.h"
#include "tests/game/model/ModelTestSupport.h"

namespace qlx::test::player_card_view_test {
namespace {

// 1 March 2026, 12:00 as a server file time.
constexpr int64_t kNow = 134'168'400'000'000'000;
// File times count steps of 100 nanoseconds, so one second is 10,000,000 steps. The tests add
// these lengths to kNow or take them from it: kNow - kDay, for instance, is 28 February 2026,
// 12:00.
constexpr int64_t kSecond = 10'000'000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

// Status pieces as short formats, so the filled values show; any other key comes back as it is.
class StatusLocalizer : public TextLocalizer {
 public:
  // Returning an unknown key unchanged lets the tests compare hints with the key itself,
  // independent of any translation. The pieces after the first begin with a bar, so a text such as
  // "off|banned 2 5" shows which pieces were joined and in what order.
  std::u16string Localize(std::u16string_view text) override {
    static const std::map<std::u16string, std::u16string> kTexts = {
        {u"$hierarchy.playerlocationstatus.offline", u"off"},
        {u"$hierarchy.playerlocationstatus.online", u"on"},
        {u"$hierarchy.playerlocationstatus.tilltime", u"|till %s"},
        {u"$hierarchy.playerlocationstatus.areaname", u"|area %s"},
        {u"$hierarchy.playerlocationstatus.combatname", u"|combat %s"},
        {u"$hierarchy.playerlocationstatus.silencedfor", u"|silenced %I64d"},
        {u"$hierarchy.playerlocationstatus.bannedfor", u"|banned %d %d"},
        {u"$hierarchy.playerlocationstatus.bannedforever", u"|banned forever"},
        {u"$hierarchy.playerlocationstatus.punishstat", u"|punished %d %d"},
        {u"$hierarchy.Screen.Map.area1", u"Harbour"},
        {u"$hierarchy.Screen.Main.trade_with", u"Trade with %s"},
    };
    // The map has no transparent comparison, so find needs a real string made from the view.
    const auto found = kTexts.find(std::u16string(text));
    return found != kTexts.end() ? found->second : std::u16string(text);
  }
};

// Level 10 lies above level 5, at which the money test still expects its button, so the level does
// not hide that button in tests that vary something else. The flags given here replace the whole
// field.
IntrusivePtr<Player> MakePlayer(int64_t id, const std::string& nick, uint16_t flags, int16_t clanId = 0,
                                int8_t role = 0) {
  auto player = MakeIntrusive<Player>(0, nick);
  player->id = id;
  player->flags = flags;
  player->clanId = clanId;
  player->clanRole = role;
  player->level = 10;
  return player;
}

// "Bravo2" as the peer shows it: rank stage 2 (20 won of 60), statistics visible, male, online in area 1.
IntrusivePtr<Player> Bravo(uint16_t flags = 0x8010, int16_t clanId = 0, int8_t role = 0) {
  // The default 0x8010 contains 0x0010, the bit that lets a stranger read the statistics; the test
  // for hidden statistics passes 0x8000 instead. The value 2 in away meets the money rule on the
  // shown player's side. The id 78 differs from the ids the tests give to viewers, so viewer and
  // shown player are two people.
  auto player = MakePlayer(78, "Bravo2", flags, clanId, role);
  player->statistics[5] = 20;
  player->statistics[6] = 40;
  player->statistics[7] = 3;
  player->area = 1;
  player->away = 2;
  return player;
}

using CardView = qlx::PlayerCardView;

// Holds the inputs of Compute that rarely change. A test may alter these members before it calls
// Show; gtest builds a new fixture object for each test, so such a change ends with the test,
// unlike the global state that TearDown has to reset.
class PlayerCardViewFixture : public testing::Test {
 protected:
  void SetUp() override { TextLocalizerRegistry::Set(std::make_shared<StatusLocalizer>()); }
  // The award tests write into the shared AwardManager. Without the reset their factors and level
  // counters would still apply to whichever test runs next in the same process.
  void TearDown() override {
    TextLocalizerRegistry::Set(nullptr);
    AwardManager::Instance().settings = {};
  }

  // Wraps the player in a card and passes it to the overload below. The unit slots get blank
  // units, so a test that needs an empty slot, a combat name or an attack status builds its own
  // PlayerCardData.
  CardView Show(const IntrusivePtr<Player>& viewerPlayer, const IntrusivePtr<Player>& shown,
                PlayerCardLists lists = {}, uint8_t status = 0, uint8_t accountFlags = 0x03) {
    PlayerCardData card;
    card.player = shown;
    card.locationStatus = status;
    for (size_t i = 0; i < card.units.size(); ++i) card.units[i] = MakeIntrusive<Unit>(0, 0);
    return Show(viewerPlayer, card, lists, accountFlags);
  }
  // Here the location status is already part of the card, so the fourth argument is the account
  // flags. In the overload above the fourth argument is the status and the flags come fifth; a
  // bare number in that place changes its meaning with the type of the second argument.
  CardView Show(const IntrusivePtr<Player>& viewerPlayer, const PlayerCardData& card,
                PlayerCardLists lists = {}, uint8_t accountFlags = 0x03) {
    PlayerCardViewer viewer;
    // The viewer holds a plain pointer. The caller's reference, even to a temporary made in the
    // call, lasts until Compute has returned.
    viewer.player = viewerPlayer.get();
    viewer.accountFlags = accountFlags;
    viewer.overloadedUnit = overloaded;
    viewer.lobbyOpen = true;
    return CardView::Compute(viewer, card, lists, kNow, locations, clanTags.get());
  }

  static std::string Text(const std::optional<std::u16string>& text) {
    return text ? WideToUtf8(*text) : "<none>";
  }

  LocationManager locations{"data/preset/locations.xml"};
  IntrusivePtr<ClanTagBlock> clanTags = MakeIntrusive<ClanTagBlock>();
  // With -1 the overload rule stays out of the way; the attack test sets 1 to make it apply.
  int32_t overloaded = -1;
};

// Its name becomes the suite name of the tests. From here on it hides the class under test in this
// namespace, so the tests reach that class through the CardView alias declared before it.
class PlayerCardView : public PlayerCardViewFixture {};

// Visibility of the eleven buttons (say, friend, ignore, trade, clan, leader, money, attack, admin panel,
// statistics toggle, info edit), then the clan button's tag.
struct ButtonRow {
  const char* name;
  IntrusivePtr<Player> viewer;
  IntrusivePtr<Player> shown;
  std::string visible;  // one letter per button: 1 shown, 0 hidden
  // Expected tag of the clan button: 4 for a shown player without a clan, 5 for a member of the
  // viewer's clan, 6 on the own card. The tag is expected even in rows where the button is hidden.
  int32_t clanTag;
};

// Runs one table over viewer and shown player. For the same member of clan 45, a leader of role 7
// gets both clan buttons, a recruiter of role 2 the clan button alone, and a fighter of role 0
// neither. Both moderators belong to clan 45 and still get no attack button, while a plain
// stranger from clan 46 does.
TEST_F(PlayerCardView, ButtonsFollowWhoLooksAtWhom) {
  // An own card is made by passing the same record as viewer and as shown player. The two versions
  // differ in the role alone: role 0 sees the clan button on its own card, role 7 does not.
  const IntrusivePtr<Player> self = MakePlayer(77, "Alpha1", 0x0010, 45, 0);
  const IntrusivePtr<Player> leaderSelf = MakePlayer(77, "Alpha1", 0x0010, 45, 7);
  const IntrusivePtr<Player> member = Bravo(0x8010, 45, 0);
  const std::vector<ButtonRow> rows = {
      //                                                                       s f i t c l m a p u e
      {"administrator", MakePlayer(1, "Admin", 0x0080, 0), Bravo(), "11110010101", 4},
      {"moderator 2", MakePlayer(2, "Mod2", 0x0040, 45, 0), Bravo(), "11110010001", 4},
      {"moderator 1", MakePlayer(3, "Mod1", 0x0008, 45, 0), Bravo(), "11110010000", 4},
      {"stranger without clan", MakePlayer(4, "Other", 0), Bravo(), "11110010000", 4},
      {"stranger in a clan", MakePlayer(4, "Other", 0, 46, 0), Bravo(), "11110011000", 4},
      {"leader, shown without clan", MakePlayer(5, "Lead", 0, 45, 7), Bravo(), "11111011000", 4},
      {"recruiter, shown without clan", MakePlayer(6, "Recr", 0, 45, 2), Bravo(), "11111011000", 4},
      {"leader, shown member", MakePlayer(5, "Lead", 0, 45, 7), member, "11111111000", 5},
      {"recruiter, shown member of role 0", MakePlayer(6, "Recr", 0, 45, 2), member, "11111011000", 5},
      {"fighter, shown member", MakePlayer(6, "Mate", 0, 45, 0), member, "11110011000", 5},
      {"own card of a member", self, self, "00001000011", 6},
      {"own card of a leader", leaderSelf, leaderSelf, "00000000011", 6},
  };
  // The order must match the columns of the row strings. Moving a name here without moving its
  // column would compare the wrong buttons.
  const char* names[] = {"saybtn",     "friendbtn",      "ignorebtn",    "tradebtn",
                         "clanbtn",    "clanleaderbtn",  "givemoneybtn", "attackbtn",
                         "adminpanel", "unhidestatsbtn", "infoeditbtn"};
  for (const ButtonRow& row : rows) {
    const CardView view = Show(row.viewer, row.shown);
    std::string visible;
    // A button for which the view sets no visibility counts as hidden here.
    for (const char* name : names) visible += view.Of(name).visible.value_or(false) ? '1' : '0';
    EXPECT_EQ(visible, row.visible) << row.name;
    EXPECT_EQ(view.Of("clanbtn").tag, row.clanTag) << row.name;
    EXPECT_EQ(view.Of("friendbtn").tag, 0) << row.name;
    EXPECT_EQ(view.Of("ignorebtn").tag, 2) << row.name;
    EXPECT_EQ(view.Of("clanleaderbtn").tag, 7) << row.name;
    EXPECT_EQ(view.Of("givemoneybtn").tag, 8) << row.name;
    EXPECT_EQ(view.Of("tradebtn").tag, 9) << row.name;
  }
}

// Walks the four combinations of friend and ignored, then two of them offline with status 4. Tags
// 0 and 1 stand for adding and removing a friend, 2 and 3 for the same on the ignore list. An
// ignored player loses the friend and money buttons, even if he is a friend too, yet the friend
// tag still follows the friend list.
TEST_F(PlayerCardView, ListsSetTagsHintsAndSigns) {
  const IntrusivePtr<Player> viewer = MakePlayer(4, "Other", 0);
  const struct {
    PlayerCardLists lists;
    uint8_t status;
    bool friendShown;
    int32_t friendTag;
    bool ignoreShown;
    int32_t ignoreTag;
    bool moneyShown;
  } cases[] = {
      {{false, false}, 0, true, 0, true, 2, true},
      {{true, false}, 0, true, 1, false, 2, true},
      {{false, true}, 0, false, 0, true, 3, false},
      {{true, true}, 0, false, 1, true, 3, false},
      // Offline: a friend keeps the button, a stranger loses it; no money offline.
      {{true, false}, 4, true, 1, false, 2, false},
      {{false, false}, 4, false, 0, true, 2, false},
  };
  for (const auto& c : cases) {
    const CardView view = Show(viewer, Bravo(), c.lists, c.status);
    // Labels a failing case, for example "10@4" for a friend who is offline.
    const std::string at =
        std::to_string(c.lists.isFriend) + std::to_string(c.lists.isIgnored) + "@" + std::to_string(c.status);
    // The view holds an optional, and an empty optional equals neither true nor false. The check
    // therefore also demands that the view sets the visibility, unlike the button table above,
    // which takes a missing value as hidden.
    EXPECT_EQ(view.Of("friendbtn").visible, c.friendShown) << at;
    EXPECT_EQ(view.Of("friendbtn").tag, c.friendTag) << at;
    EXPECT_EQ(view.Of("friendbtn").plusVisible, !c.lists.isFriend) << at;
    EXPECT_EQ(view.Of("friendbtn").minusVisible, c.lists.isFriend) << at;
    EXPECT_EQ(Text(view.Of("friendbtn").hint), c.lists.isFriend ? "$hierarchy.Screen.Main.friendlist_del"
                                                                : "$hierarchy.Screen.Main.friendlist_add")
        << at;
    EXPECT_EQ(view.Of("ignorebtn").visible, c.ignoreShown) << at;
    EXPECT_EQ(view.Of("ignorebtn").tag, c.ignoreTag) << at;
    EXPECT_EQ(view.Of("givemoneybtn").visible, c.moneyShown) << at;
  }
}

// The first row meets all the conditions and each further row breaks one of them. Level 5 passes
// and level 4 fails; the account flags need 0x02; away needs 0x02; and 0x1000 on either player
// hides the button, where 0x9010 is 0x8010 with that bit added.
TEST_F(PlayerCardView, MoneyNeedsLevelAccountFlagTheShownFlagAndNoWarning) {
  const struct {
    const char* name;
    int16_t viewerLevel;
    uint8_t accountFlags;
    uint8_t away;
    uint16_t viewerFlags;
    uint16_t shownFlags;
    bool shown;
  } cases[] = {
      {"all given", 5, 0x02, 0x02, 0, 0x8010, true},
      {"level 4", 4, 0x02, 0x02, 0, 0x8010, false},
      {"account flag off", 5, 0x01, 0x02, 0, 0x8010, false},
      {"shown may not", 5, 0x02, 0x01, 0, 0x8010, false},
      {"viewer warned", 5, 0x02, 0x02, 0x1000, 0x8010, false},
      {"shown warned", 5, 0x02, 0x02, 0, 0x9010, false},
  };
  for (const auto& c : cases) {
    const IntrusivePtr<Player> viewer = MakePlayer(4, "Other", c.viewerFlags);
    viewer->level = c.viewerLevel;
    const IntrusivePtr<Player> shown = Bravo(c.shownFlags);
    shown->away = c.away;
    // Status 0 is needed, because an offline player has no money button whatever the other values
    // are.
    EXPECT_EQ(Show(viewer, shown, {}, 0, c.accountFlags).Of("givemoneybtn").visible, c.shown) << c.name;
  }
}

// The title is joined in a fixed order: warning mark, nick, country code, extra text. The code
// appears for the administrator and for countries that have one, so 0 and 249 add nothing while 5
// gives AI and 248 gives SJ. The extra text needs at least four characters: "abc" is dropped,
// "abcd" becomes {abcd}.
TEST_F(PlayerCardView, TitleCarriesCountryExtraTextAndWarningForTheAdministrator) {
  const IntrusivePtr<Player> admin = MakePlayer(1, "Admin", 0x0080);
  const IntrusivePtr<Player> stranger = MakePlayer(4, "Other", 0);
  const struct {
    const char* name;
    IntrusivePtr<Player> viewer;
    uint8_t country;
    std::string ref;
    uint16_t flags;
    std::string title;
  } cases[] = {
      {"country 0", admin, 0, "", 0, "Bravo2"},
      {"country 5", admin, 5, "", 0, "Bravo2 #{!0xFF0000FF}AI#{!}"},
      {"country 248", admin, 248, "", 0, "Bravo2 #{!0xFF0000FF}SJ#{!}"},
      {"country 249 has no code", admin, 249, "", 0, "Bravo2"},
      {"country for a stranger", stranger, 5, "", 0, "Bravo2"},
      {"extra text of 3", stranger, 0, "abc", 0, "Bravo2"},
      {"extra text of 4", stranger, 0, "abcd", 0, "Bravo2 {abcd}"},
      {"warning", admin, 5, "abcd", 0x1000, "#{warning16}Bravo2 #{!0xFF0000FF}AI#{!} {abcd}"},
  };
  for (const auto& c : cases) {
    const IntrusivePtr<Player> shown = Bravo(c.flags);
    shown->country = c.country;
    shown->ref = c.ref;
    EXPECT_EQ(Text(Show(c.viewer, shown).Of("title").caption), c.title) << c.name;
  }
  const IntrusivePtr<Player> rich = Bravo();
  const CardView forAdmin = Show(admin, rich);
  // The expected amounts are read from the same player, so the check does not depend on what a new
  // Player holds.
  EXPECT_EQ(Text(forAdmin.Of("title").hint),
            "Money: " + std::to_string(rich->GetMoney(1)) + " + " + std::to_string(rich->GetMoney(2)));
  EXPECT_FALSE(Show(stranger, rich).Of("title").hint.has_value());
}

TEST_F(PlayerCardView, MarkupInANickOrUnitNameNeverReachesTheTitle) {
  const IntrusivePtr<Player> shown = Bravo();
  shown->nick = "#{:www|x}Evil";
  // Built by hand so that the second slot stays empty; the shorter Show would put a unit there and
  // the last check would lose its point.
  PlayerCardData card;
  card.player = shown;
  card.locationStatus = 0;
  card.units[0] = MakeIntrusive<Unit>(0, 0);
  card.units[0]->name = "#{:nick|y}Rex";
  const CardView view = Show(MakePlayer(4, "Other", 0), card);
  // Looks just for the opening of link markup. The readable rest of the name may stay in the
  // title, so the test does not fix how the markup is removed.
  EXPECT_EQ(Text(view.Of("title").caption).find("#{:"), std::string::npos);
  EXPECT_EQ(Text(view.Of("unitpanel1/unitname").caption).find("#{:"), std::string::npos);
  // A missing unit leaves its panel's name empty.
  EXPECT_EQ(Text(view.Of("unitpanel2/unitname").caption), "");
}

TEST_F(PlayerCardView, AnInvisibleModeratorIsOfflineForALowerModerator) {
  // 0x0440 joins 0x0040, the bit of the stronger moderator in these tests, with 0x0400, which
  // makes him invisible to the viewer with 0x0008.
  const IntrusivePtr<Player> invisible = Bravo(0x0440);
  invisible->times[2] = kNow - kDay;
  PlayerCardData card;
  card.player = invisible;
  card.locationStatus = 0;
  card.combatName = u"Dock fight";
  const CardView low = Show(MakePlayer(3, "Mod1", 0x0008), card);
  // The card says 0, online, and the view turns it into 4. Text that depends on being online must
  // follow the view's value: the area and the combat name are missing here, while the
  // administrator below gets both.
  EXPECT_EQ(low.locationStatus, 4);
  EXPECT_EQ(Text(low.Of("status").caption), "off|till 28/02/2026 12:00:00");
  const CardView admin = Show(MakePlayer(1, "Admin", 0x0080), card);
  EXPECT_EQ(admin.locationStatus, 0);
  EXPECT_EQ(Text(admin.Of("status").caption),
            "on|till 28/02/2026 12:00:00 [0.0.0.0]|area Harbour|combat Dock fight");
}

// Every row names one piece of the status text and expects the whole text, so a piece that appears
// without cause fails the row as well. Most rows use status 4, for which a stranger sees the
// status time; the second row shows that the same time is left out while the player is online.
TEST_F(PlayerCardView, StatusPiecesForSilenceBanAndPunishments) {
  const IntrusivePtr<Player> stranger = MakePlayer(4, "Other", 0);
  const IntrusivePtr<Player> moderator = MakePlayer(2, "Mod2", 0x0040);
  // A time of exactly midnight is printed as a bare date. The invisible moderator's test covers
  // the form with hours, minutes and seconds.
  const int64_t midnight = static_cast<int64_t>(MakeFileTime(2026, 2, 14, 0, 0, 0));
  const struct {
    const char* name;
    IntrusivePtr<Player> viewer;
    uint8_t status;
    int64_t statusTime;
    // End of the silence, shown in minutes: 10 minutes ahead gives 10, while 4 seconds ahead gives
    // no piece at all.
    int64_t silenced;
    // End of the ban, where -1 means for ever. A future end prints the remaining hours and
    // minutes, so 2 h 5 min gives "2 5". An end in the past normally prints nothing, but with flag
    // 0x0800 an end 31 days ago reads as for ever and one 29 days ago does not.
    int64_t banned;
    uint16_t flags;
    // The text prints the second counter first, so {1, 3} becomes "punished 3 1".
    std::array<int16_t, 2> counters;
    std::string text;
  } cases[] = {
      {"midnight without time", stranger, 4, midnight, 0, 0, 0, {}, "off|till 14/02/2026"},
      {"status time hidden while online", stranger, 0, midnight, 0, 0, 0, {}, "on"},
      {"silence of 4 s", stranger, 4, 0, kNow + 4 * kSecond, 0, 0, {}, "off"},
      {"silence of 10 min", stranger, 4, 0, kNow + 10 * kMinute, 0, 0, {}, "off|silenced 10"},
      {"ban for ever", stranger, 4, 0, 0, -1, 0, {}, "off|banned forever"},
      {"ban for ever with 0x0800", stranger, 4, 0, 0, -1, 0x0800, {}, "off|banned forever"},
      {"ban of 2 h 5 min", stranger, 4, 0, 0, kNow + 2 * kHour + 5 * kMinute, 0, {}, "off|banned 2 5"},
      {"old ban 31 days, 0x0800", stranger, 4, 0, 0, kNow - 31 * kDay, 0x0800, {}, "off|banned forever"},
      {"old ban 29 days, 0x0800", stranger, 4, 0, 0, kNow - 29 * kDay, 0x0800, {}, "off"},
      {"old ban 31 days without 0x0800", stranger, 4, 0, 0, kNow - 31 * kDay, 0, {}, "off"},
      {"punishments for a moderator", moderator, 4, 0, 0, 0, 0, {1, 3}, "off|punished 3 1"},
      {"punishments hidden from a stranger", stranger, 4, 0, 0, 0, 0, {5, 3}, "off"},
  };
  for (const auto& c : cases) {
    const IntrusivePtr<Player> shown = Bravo(0x8010 | c.flags);
    // Bravo stands in area 1; area 0 keeps the area piece out of the row where he is online.
    shown->area = 0;
    shown->times[2] = c.statusTime;
    shown->times[1] = c.silenced;
    shown->times[0] = c.banned;
    shown->counters[0] = c.counters[0];
    shown->counters[1] = c.counters[1];
    EXPECT_EQ(Text(Show(c.viewer, shown, {}, c.status).Of("status").caption), c.text) << c.name;
  }
}

// On the own card the first counter decides: {1, 4} shows nothing although the second is 4, and
// {2, 0} shows "0 2". A moderator looking at another player already gets the piece with a first
// counter of 1.
TEST_F(PlayerCardView, OwnPunishmentsShowFromTheSecondOfTheFirstCounter) {
  const struct {
    int16_t first;
    int16_t second;
    std::string text;
  } cases[] = {{1, 4, "off"}, {2, 0, "off|punished 0 2"}, {2, 4, "off|punished 4 2"}};
  for (const auto& c : cases) {
    const IntrusivePtr<Player> self = MakePlayer(77, "Alpha1", 0);
    self->counters[0] = c.first;
    self->counters[1] = c.second;
    EXPECT_EQ(Text(Show(self, self, {}, 4).Of("status").caption), c.text) << c.first;
  }
}

// Without 0x0010 a moderator still reads the numbers, marked by a grey colour code in front, and a
// stranger gets the hint instead. With the bit set the same numbers come without the colour code.
TEST_F(PlayerCardView, StatisticsShowGreyForAPrivilegedViewerAndStayForAStranger) {
  const IntrusivePtr<Player> hidden = Bravo(0x8000);
  hidden->statistics[1] = 7;
  hidden->statistics[2] = 8;
  hidden->statistics[3] = 300;
  hidden->statistics[4] = 400;
  const CardView moderator = Show(MakePlayer(2, "Mod2", 0x0040), hidden);
  EXPECT_EQ(Text(moderator.Of("gamewinsvalue").caption), "#{!0xFF999999}20");
  EXPECT_EQ(Text(moderator.Of("gamelostvalue").caption), "#{!0xFF999999}40");
  EXPECT_EQ(Text(moderator.Of("unitkilledlostvalue").caption), "#{!0xFF999999}7 / 8");
  // The two damage fields are printed in reverse: statistics[4], here 400, stands before
  // statistics[3], here 300. The line above keeps the order of its fields, 7 before 8.
  EXPECT_EQ(Text(moderator.Of("damagetakengivenvalue").caption), "#{!0xFF999999}400 / 300");
  EXPECT_EQ(moderator.Of("seestathint").visible, false);
  const CardView open = Show(MakePlayer(4, "Other", 0), Bravo(0x8010));
  EXPECT_EQ(Text(open.Of("gamewinsvalue").caption), "20");
  EXPECT_EQ(open.Of("seestathint").visible, false);
  // A stranger: the hint, and the four captions left as the previous fill left them.
  const CardView stranger = Show(MakePlayer(4, "Other", 0), hidden);
  EXPECT_EQ(stranger.Of("seestathint").visible, true);
  for (const char* name : {"gamewinsvalue", "gamelostvalue", "unitkilledlostvalue", "damagetakengivenvalue"})
    EXPECT_FALSE(stranger.Of(name).caption.has_value()) << name;
}

TEST_F(PlayerCardView, QuitPercentAndItsVisibility) {
  // The first argument is the losses, the second the quits, and the result is quits times 100
  // divided by losses, cut to a whole number: 1 of 3 gives 33. No losses give 0 instead of a
  // division by zero. Results outside 32 bits stop at the nearest limit, so a divisor of -1 with
  // the largest quit count gives INT32_MIN.
  EXPECT_EQ(QuitPercent(0, 50), 0);
  EXPECT_EQ(QuitPercent(100, 10), 10);
  EXPECT_EQ(QuitPercent(3, 1), 33);
  EXPECT_EQ(QuitPercent(1, INT32_MAX), INT32_MAX);
  EXPECT_EQ(QuitPercent(-1, INT32_MAX), INT32_MIN);
  // The percentage in brackets is for the moderator; a stranger gets the bare count. The line
  // shows at 10 of 100, but not at 5 of 10, which is 50 percent, nor at 6 of 200, which is 3
  // percent. A high share alone is therefore not enough.
  const struct {
    const char* name;
    IntrusivePtr<Player> viewer;
    int32_t lost;
    int32_t quit;
    std::string value;
    bool shown;
  } cases[] = {
      {"no losses", MakePlayer(4, "Other", 0), 0, 50, "50", false},
      {"10 of 100 for a moderator", MakePlayer(2, "Mod2", 0x0040), 100, 10, "10 (10%)", true},
      {"10 of 100 for a stranger", MakePlayer(4, "Other", 0), 100, 10, "10", true},
      {"5 of 10 for a stranger", MakePlayer(4, "Other", 0), 10, 5, "5", false},
      {"6 of 200 for a stranger", MakePlayer(4, "Other", 0), 200, 6, "6", false},
  };
  for (const auto& c : cases) {
    const IntrusivePtr<Player> shown = Bravo();
    shown->statistics[6] = c.lost;
    shown->statistics[7] = c.quit;
    const CardView view = Show(c.viewer, shown);
    EXPECT_EQ(Text(view.Of("gamequitvalue").caption), c.value) << c.name;
    EXPECT_EQ(view.Of("gamequit").visible, c.shown) << c.name;
  }
}

TEST_F(PlayerCardView, AwardsStandInCentredRowsOfNine) {
  // Level n is reached at a count of n, so a counter of 1 reaches the first level and gives one
  // picture per award. Levels are numbered from 1, and entry 0 is left as it is.
  for (AwardSetting& setting : AwardManager::Instance().settings) {
    setting.factor = 1.0f;
    for (size_t level = 1; level <= 4; ++level) setting.levels[level].counter = static_cast<int32_t>(level);
  }
  const IntrusivePtr<Player> viewer = MakePlayer(4, "Other", 0);
  // Gives the first count awards one point each and returns copies of the positions with the
  // alpha, since the view itself ends with the call.
  const auto positions = [&](int32_t count, uint16_t flags) {
    const IntrusivePtr<Player> shown = Bravo(flags);
    for (int32_t k = 0; k < count; ++k) shown->awards.counters[static_cast<size_t>(k)] = 1;
    std::vector<std::pair<float, float>> at;
    const CardView view = Show(viewer, shown);
    for (const PlayerCardAward& award : view.awards) at.emplace_back(award.x, award.y);
    return std::make_pair(at, view.awardAlpha);
  };
  const auto [eighteen, alpha18] = positions(18, 0x8010);
  ASSERT_EQ(eighteen.size(), 18u);
  // Pictures stand 32 apart and a row is centred on 0, so a full row of nine starts at -(9 - 1) /
  // 2 * 32 = -128. These values are exact in a float, so plain equality is enough.
  EXPECT_EQ(eighteen[0], std::make_pair(-128.0f, 0.0f));
  EXPECT_EQ(eighteen[8], std::make_pair(128.0f, 0.0f));
  EXPECT_EQ(eighteen[9], std::make_pair(-128.0f, 32.0f));
  EXPECT_EQ(eighteen[17], std::make_pair(128.0f, 32.0f));
  EXPECT_EQ(alpha18, 0xFF);
  const auto [eleven, alpha11] = positions(11, 0x8010);
  ASSERT_EQ(eleven.size(), 11u);
  EXPECT_EQ(eleven[0], std::make_pair(-128.0f, 0.0f));
  // Eleven awards leave two for the second row, which is centred by its own length: -16 and 16.
  EXPECT_EQ(eleven[9], std::make_pair(-16.0f, 32.0f));
  EXPECT_EQ(eleven[10], std::make_pair(16.0f, 32.0f));
  // 0x8110 is 0x8010 with 0x0100 added. That bit empties the award list and lowers the alpha,
  // although five counters are filled.
  const auto [hidden, hiddenAlpha] = positions(5, 0x8110);
  EXPECT_TRUE(hidden.empty());
  EXPECT_EQ(hiddenAlpha, 0x77);
}

// The levels lie at 10, 20, 30 and 40, so a count of 15 has the first level and is on its way to
// the second. The exact wording is not fixed here; the test compares lengths and the common
// beginning.
TEST_F(PlayerCardView, AwardProgressOnlyForSelfAndTheAdministrator) {
  for (AwardSetting& setting : AwardManager::Instance().settings) {
    setting.factor = 1.0f;
    for (size_t level = 1; level <= 4; ++level)
      setting.levels[level].counter = static_cast<int32_t>(level * 10);
  }
  const auto hintOf = [&](const IntrusivePtr<Player>& viewer, const IntrusivePtr<Player>& shown) {
    shown->awards.counters[0] = 15;
    const CardView view = Show(viewer, shown);
    // If no award came out at all, the hints would all be empty and the length comparisons below
    // would fail, so the test cannot pass on an empty list.
    return view.awards.empty() ? std::u16string() : view.awards[0].hint;
  };
  const IntrusivePtr<Player> self = MakePlayer(77, "Alpha1", 0x0010);
  const std::u16string stranger = hintOf(MakePlayer(4, "Other", 0), Bravo());
  const std::u16string own = hintOf(self, self);
  const std::u16string admin = hintOf(MakePlayer(1, "Admin", 0x0080), Bravo());
  EXPECT_GT(own.size(), stranger.size());
  EXPECT_GT(admin.size(), stranger.size());
  // The own hint must start with the text a stranger gets, which means that the progress is added
  // at the end.
  EXPECT_EQ(own.substr(0, stranger.size()), stranger);
}

// Goes through the key table, then shows which hint wins on the button. Statuses 1 to 11 have a
// refusal key; 0, 12 and the far value 200 have none.
TEST_F(PlayerCardView, AttackHintKeysAndEnabling) {
  const struct {
    int32_t status;
    std::string key;
  } keys[] = {{0, ""},
              {1, "$hierarchy.attack.err4"},
              {2, "$hierarchy.attack.err3"},
              {3, "$hierarchy.attack.err3"},
              {4, "$hierarchy.attack.err1"},
              {5, "$hierarchy.attack.err5"},
              {6, "$hierarchy.attack.err3"},
              {7, "$hierarchy.attack.err3"},
              {8, "$hierarchy.attack.err3"},
              {9, "$hierarchy.attack.err2"},
              {10, "$hierarchy.attack.err3"},
              {11, "$hierarchy.attack.err6"},
              {12, ""},
              {200, ""}};
  for (const auto& c : keys) EXPECT_EQ(WideToUtf8(AttackStatusKey(c.status)), c.key) << c.status;

  const IntrusivePtr<Player> viewer = MakePlayer(4, "Other", 0, 46, 0);
  PlayerCardData card;
  card.player = Bravo();
  card.locationStatus = 0;
  card.attackStatus = 0;
  EXPECT_EQ(Text(Show(viewer, card).Of("attackbtn").hint), "$hierarchy.attack.hint");
  EXPECT_EQ(Show(viewer, card).Of("attackbtn").enabled, true);
  card.attackItem = MakeIntrusive<Stuff>();
  EXPECT_EQ(Text(Show(viewer, card).Of("attackbtn").hint), "$hierarchy.attack.hint2");
  // Status 12 has no refusal key, so the hint stays that of the attack item, yet the button is
  // disabled. The hint therefore does not tell whether an attack is possible; that depends on the
  // status being 0.
  card.attackStatus = 12;
  EXPECT_EQ(Text(Show(viewer, card).Of("attackbtn").hint), "$hierarchy.attack.hint2");
  EXPECT_EQ(Show(viewer, card).Of("attackbtn").enabled, false);
  card.attackStatus = 9;
  EXPECT_EQ(Text(Show(viewer, card).Of("attackbtn").hint), "$hierarchy.attack.err2");
  // The overload outranks the refusal of status 9 in the hint, and it also disables the button
  // when the status is 0.
  overloaded = 1;
  EXPECT_EQ(Text(Show(viewer, card).Of("attackbtn").hint), "$hierarchy.Screen.PreGame.overloaded");
  card.attackStatus = 0;
  EXPECT_EQ(Show(viewer, card).Of("attackbtn").enabled, false);
}

// Two orders meet in this search. Inside one container the first match counts, so item 1 beats
// item 2; between containers the last one with a match counts, so item 5 beats item 1. The nick is
// compared without regard to case, and item 3 drops out because its kind is 2.
TEST_F(PlayerCardView, TheAttackItemOfTheLastMatchingContainerWins) {
  const auto item = [](int64_t id, const std::string& text, int32_t kind) {
    auto stuff = MakeIntrusive<Stuff>();
    stuff->id = id;
    stuff->specialText = text;
    stuff->prototype = MakeIntrusive<SpecialProto>(
        *ParseElement("<stuff><id>900</id><kind>" + std::to_string(kind) + "</kind></stuff>"));
    return stuff;
  };
  std::array<IntrusivePtr<GameContainer>, 3> containers;
  for (auto& container : containers) container = MakeIntrusive<GameContainer>();
  containers[0]->Add(item(1, "bravo2", 1), -1);
  containers[0]->Add(item(2, "BRAVO2", 1), -1);
  containers[1]->Add(item(3, "Bravo2", 2), -1);
  containers[2]->Add(item(4, "Carol3", 1), -1);
  containers[2]->Add(item(5, "Bravo2", 1), -1);
  ASSERT_TRUE(FindPlayerCardAttackItem(containers, "Bravo2"));
  EXPECT_EQ(FindPlayerCardAttackItem(containers, "Bravo2")->id, 5);
  // An empty container slot must be skipped, not end the search, and the result falls back to the
  // first container.
  containers[2] = nullptr;
  EXPECT_EQ(FindPlayerCardAttackItem(containers, "Bravo2")->id, 1);
  EXPECT_FALSE(FindPlayerCardAttackItem(containers, "Dave4"));
}

// Clan 45 has a tag and shows its display name. Clan 46 has none, so the caption is left unset
// while the clan info button still appears; without a clan both the clan line and that button are
// hidden.
TEST_F(PlayerCardView, ClanNameFromTheTagsOrLeftAsBefore) {
  auto tag = MakeIntrusive<ClanTag>();
  tag->id = 45;
  tag->name = "Own";
  clanTags->Add(tag);
  const IntrusivePtr<Player> viewer = MakePlayer(4, "Other", 0);
  const CardView known = Show(viewer, Bravo(0x8010, 45));
  EXPECT_EQ(known.Of("playerclan").visible, true);
  EXPECT_EQ(known.Of("playerclanvalue").caption, tag->GetDisplayName());
  const CardView unknown = Show(viewer, Bravo(0x8010, 46));
  EXPECT_FALSE(unknown.Of("playerclanvalue").caption.has_value());
  EXPECT_EQ(Show(viewer, Bravo()).Of("playerclan").visible, false);
  EXPECT_EQ(known.Of("claninfobtn").visible, true);
  EXPECT_EQ(unknown.Of("claninfobtn").visible, true);
  EXPECT_EQ(Show(viewer, Bravo()).Of("claninfobtn").visible, false);
}

// The leader would normally see the clan button for a player without a clan. A times[4] one hour
// ahead of kNow marks the player as a deserter and hides it; one hour in the past no longer
// counts.
TEST_F(PlayerCardView, ADeserterGetsNoInvitation) {
  const IntrusivePtr<Player> leader = MakePlayer(5, "Lead", 0, 45, 7);
  const IntrusivePtr<Player> deserter = Bravo();
  deserter->times[4] = kNow + kHour;
  const CardView view = Show(leader, deserter);
  EXPECT_TRUE(view.deserter);
  EXPECT_EQ(view.Of("clanbtn").visible, false);
  deserter->times[4] = kNow - kHour;
  EXPECT_EQ(Show(leader, deserter).Of("clanbtn").visible, true);
}

}  // namespace
}  // namespace qlx::test::player_card_view_test
