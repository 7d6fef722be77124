/*
 * Checks how a location area is built from XML and what it then reports: its title, its game
 * types, who may enter and the hint for the map. Table rows hold child elements, from which a
 * helper builds an area, and the values of a player to ask it about. The hint depends on more than
 * the area, so its fixture first installs a fake clock, model hooks, a prototype folder and a
 * localizer. Player and owner counts are then set on the parsed area before the hint is built.
 */
#include "game/model/LocationArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/tasks/FileTime.h"
#include "engine/core/text/TextConversion.h"
#include "game/model/ClanTag.h"
#include "game/model/ClanTagBlock.h"
#include "game/model/ModelHooks.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "tests/game/model/ModelTestSupport.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test {
namespace {

IntrusivePtr<Player> AreaTestPlayer(int16_t level, int16_t clanId, uint16_t flags) {
  auto player = MakeIntrusive<Player>();
  player->level = level;
  player->clanId = clanId;
  player->flags = flags;
  return player;
}

IntrusivePtr<LocationArea> AreaFromChildren(const std::string& children) {
  return MakeIntrusive<LocationArea>(ParseElement("<area>" + children + "</area>"));
}

// Map settings 1 (20 × 20) and 2 (40 × 40), clan 40 "Wolves" and a server clock one minute ahead.
class AreaMapHooks : public NullModelHooks {
 public:
  AreaMapHooks() {
    clans = MakeIntrusive<ClanTagBlock>();
    auto wolves = MakeIntrusive<ClanTag>();
    wolves->id = 40;
    wolves->name = "Wolves";
    clans->Add(wolves);
  }
  // File times count units of 100 ns, so 600000000 / 10000000 = 60 seconds.
  int64_t ServerTimeOffset() override { return 600000000; }
  IntrusivePtr<ClanTagBlock> ClanTags() override { return clans; }
  std::pair<uint16_t, uint16_t> MapSettingSize(uint16_t settingId) override {
    if (settingId == 1) return {20, 20};
    if (settingId == 2) return {40, 40};
    // Setting 99 in the hint rows ends up here and shows as "0|0".
    return {0, 0};
  }
  IntrusivePtr<ClanTagBlock> clans;
};

// A null element and an empty one both give an area with these defaults, and each logs the warning
// once, hence the two lines counted after the loop.
TEST(LocationArea, DefaultsOfAnEmptyElement) {
  auto log = AttachRecordingLog();
  for (const IntrusivePtr<XMLElement>& element : {IntrusivePtr<XMLElement>(), ParseElement("<area/>")}) {
    LocationArea area(element);
    EXPECT_EQ(area.id, 0);
    EXPECT_EQ(area.requiredLevelMin, 1);
    EXPECT_EQ(area.requiredLevelMax, 50);
    EXPECT_FLOAT_EQ(area.expFactor, 1.0f);
    EXPECT_EQ(area.maxPlayersInGame, 10);
    EXPECT_EQ(area.maxTeamsInGame, 5);
    EXPECT_EQ(area.rankBonus, 1000);
    EXPECT_FALSE(area.blockpost);
    EXPECT_TRUE(area.title.empty());
    EXPECT_TRUE(area.settings.empty());
    EXPECT_EQ(area.position, (Vector2<int16_t>{0, 0}));
    EXPECT_TRUE(area.music.empty());
    EXPECT_FALSE(area.node);
    EXPECT_EQ(area.players, 0);
    EXPECT_EQ(area.ownerClanId, 0);
    EXPECT_EQ(area.ownerCount, 0);
  }
  EXPECT_EQ(log->CountLines("Invalid or empty LocationArea found"), 2u);
}

// The minimum level is compared with 50 as a signed 16-bit number: 50 shows the title, 51 hides
// it, and 65535 counts as −1 and shows it again. An area without a title gives the same question
// marks even at level 1.
TEST(LocationArea, TitleIsHiddenAboveTheHighestLevel) {
  ScopedTokenLocalizer texts({{u"Screen.Map.area1", u"Area One"}, {u"Screen.Map.area2", u"Area Two"}});
  const struct {
    const char* children;
    const char16_t* title;
  } cases[] = {
      {"<title>$hierarchy.Screen.Map.area1</title><requiredlevel_min>50</requiredlevel_min>", u"Area One"},
      {"<title>$hierarchy.Screen.Map.area1</title><requiredlevel_min>51</requiredlevel_min>", u"???"},
      {"<title>$hierarchy.Screen.Map.area1</title><requiredlevel_min>65535</requiredlevel_min>", u"Area One"},
      {"<requiredlevel_min>1</requiredlevel_min>", u"???"},
  };
  for (const auto& c : cases) EXPECT_EQ(AreaFromChildren(c.children)->GetTitle(), c.title) << c.children;
}

TEST(LocationArea, CollectsTheGameTypesOfItsSettings) {
  const auto area = AreaFromChildren(
      "<setting><gametype>3</gametype><settingid>1</settingid></setting>"
      "<setting><settingid>2</settingid></setting>"
      "<setting><gametype>3</gametype><settingid>5</settingid></setting>"
      "<setting><gametype>2</gametype><settingid>0</settingid></setting>");
  // The stale 9 has to disappear, which shows that the set is emptied before it is filled. Of the
  // four settings, the two 3s merge, the one without a type counts as 1, and the one with setting
  // id 0 adds nothing, leaving {1, 3}.
  std::set<int64_t> types = {9};
  area->CollectGameTypes(types);
  EXPECT_EQ(types, (std::set<int64_t>{1, 3}));
}

// An area needs a setting, a level that reaches the minimum and, if it is an outpost, a player
// with a clan. Flags 0x08 and 0x40 lift the level rule for minimums of 30 and 50 but not for 60,
// and 0x08 also lifts the clan rule. 0x80 lifts both, even at 60, yet not the need for a setting.
// The maximum level is not checked: level 9 enters an area whose maximum is 2.
TEST(LocationArea, EntryRules) {
  const std::string setting = "<setting><settingid>1</settingid></setting>";
  const std::string outpost = "<blockpost><time>1</time></blockpost>";
  const struct {
    std::string area;
    int16_t level;
    int16_t clanId;
    uint16_t flags;
    bool enters;
  } cases[] = {
      {"<requiredlevel_min>1</requiredlevel_min>", 50, 1, 0x80, false},  // no setting
      {"<requiredlevel_min>20</requiredlevel_min>" + setting, 20, 0, 0, true},
      {"<requiredlevel_min>20</requiredlevel_min>" + setting, 19, 0, 0, false},
      {"<requiredlevel_min>20</requiredlevel_min>" + setting + outpost, 25, 0, 0, false},
      {"<requiredlevel_min>20</requiredlevel_min>" + setting + outpost, 25, 3, 0, true},
      {"<requiredlevel_min>20</requiredlevel_min>" + setting + outpost, 25, 0, 0x08, true},
      {"<requiredlevel_min>30</requiredlevel_min>" + setting, 1, 0, 0x08, true},
      {"<requiredlevel_min>30</requiredlevel_min>" + setting, 1, 0, 0x40, true},
      {"<requiredlevel_min>50</requiredlevel_min>" + setting, 1, 0, 0x40, true},
      {"<requiredlevel_min>60</requiredlevel_min>" + setting, 1, 0, 0x08, false},
      {"<requiredlevel_min>60</requiredlevel_min>" + setting, 1, 0, 0x40, false},
      {"<requiredlevel_min>60</requiredlevel_min>" + setting, 1, 0, 0x80, true},
      {"<requiredlevel_min>60</requiredlevel_min>" + setting, 60, 0, 0, true},
      {"<requiredlevel_min>60</requiredlevel_min>" + setting + outpost, 1, 0, 0x80, true},
      {"<requiredlevel_min>65535</requiredlevel_min>" + setting, 0, 0, 0, true},  // −1 as signed
      {"<requiredlevel_min>5</requiredlevel_min><requiredlevel_max>2</requiredlevel_max>" + setting, 9, 0, 0,
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreaFromChildren(c.area)->CanEnter(AreaTestPlayer(c.level, c.clanId, c.flags)), c.enters)
        << c.area << " level " << c.level << " clan " << c.clanId << " flags " << c.flags;
  }
  // This area would admit a level 1 player, so the refusal comes from the missing player alone.
  EXPECT_FALSE(AreaFromChildren(setting)->CanEnter(nullptr));
}

class LocationAreaHint : public testing::Test {
 protected:
  void SetUp() override {
    clock = InstallFakeClock();
    // 14/12/2026 09:59:30 local; the server clock is one minute ahead (10:00:30).
    clock->SetFileTime(MakeFileTime(2026, 12, 14, 9, 59, 30), 0);
    ModelHooksRegistry::Set(std::make_shared<AreaMapHooks>());
    PrototypeRepository::Instance().SetBaseFolderForTest(std::string(kFixtures) + "/locations/prototype");
  }

  std::shared_ptr<FakeClock> clock;
  // The separators make each argument visible in a golden text: H starts the hint of a normal
  // area, B that of an outpost, and a missing lock reason leaves an empty field, seen as "||".
  ScopedTokenLocalizer texts{{
      {u"Screen.Map.area1", u"Area One"},
      {u"Screen.Map.hint", u"H|%X|%s|%s|%d|%d|%d|%d"},
      {u"Screen.Map.hintbp", u"B|%X|%s|%s|%d|%s|%d|%d"},
      {u"Screen.Map.locked", u"from %d"},
      {u"Screen.Map.clanonly", u"clan only"},
      {u"Screen.Map.topclan", u"|top "},
      {u"Screen.Map.topclanbonus", u"|bonus %s%s"},
      {u"Stat.hp", u"HP"},
  }};
};

// Worked example for the outpost time: 600 minutes is 10:00 on the server clock. That clock reads
// 10:00:30, so today's time has passed and the next is 15/12 10:00:00. Taking off the one-minute
// offset gives the local 15/12/2026 09:59:00. Without the offset, 09:59:30 would still lie before
// 10:00 and the date would be 14/12.
TEST_F(LocationAreaHint, GoldenTexts) {
  const std::string title = "<title>$hierarchy.Screen.Map.area1</title><id>12</id>";
  // Varies the bonus id alone: 3 resolves to a perk with a stat line, while 9 resolves to none and
  // the bonus part is left out.
  const auto outpostWith = [](const std::string& bonus) {
    return "<requiredlevel_min>20</requiredlevel_min><setting><settingid>2</settingid></setting>"
           "<blockpost><time>600</time><levelmin>20</levelmin><levelmax>40</levelmax><bonusid>" +
           bonus + "</bonusid></blockpost>";
  };
  const std::string outpost = outpostWith("3");
  // The colour follows the entry rules: FFFFFF22 for a normal area the player can enter, FFFFFFFF
  // for such an outpost, FFFF2200 for a refusal. The owner part needs a known clan, so 40 gives
  // one and 41 does not; its count is added for 3 but not for 1.
  const struct {
    const char* what;
    std::string area;
    int16_t level;
    int16_t clanId;
    uint16_t flags;
    uint16_t owner;
    uint16_t ownerCount;
    // Flag 0x80 appends the id line. Above level 50 a refused player gets an empty text, whereas
    // one admitted by 0x80 gets a hint with the title masked.
    std::u16string hint;
  } cases[] = {
      {"enterable lobby", title + "<setting><settingid>1</settingid></setting>", 5, 0, 0, 0, 0,
       u"H|FFFFFF22|Area One||7|20|20|10"},
      {"locked by level",
       title + "<requiredlevel_min>20</requiredlevel_min><setting><settingid>2</settingid></setting>"
               "<max_players_in_game>6</max_players_in_game>",
       5, 0, 0, 0, 0, u"H|FFFF2200|Area One|from 20|7|40|40|6"},
      {"clan only", title + outpost, 25, 0, 0, 0, 0,
       u"B|FFFF2200|Area One|clan only|7|15/12/2026 09:59:00|20|40|bonus #{cp_supply}\n   HP: "
       u"#{!0xFF22FF22}+5#{!}"},
      {"outpost with its owner", title + outpost, 25, 4, 0, 40, 3,
       u"B|FFFFFFFF|Area One||7|15/12/2026 09:59:00|20|40|top #{clan40} Wolves (x3)|bonus #{cp_supply}\n   "
       u"HP: "
       u"#{!0xFF22FF22}+5#{!}"},
      {"a single owner", title + "<setting><settingid>1</settingid></setting>", 5, 0, 0, 40, 1,
       u"H|FFFFFF22|Area One||7|20|20|10|top #{clan40} Wolves"},
      {"an unknown owner", title + "<setting><settingid>1</settingid></setting>", 5, 0, 0, 41, 5,
       u"H|FFFFFF22|Area One||7|20|20|10"},
      {"an unknown bonus perk", title + outpostWith("9"), 25, 4, 0, 0, 0,
       u"B|FFFFFFFF|Area One||7|15/12/2026 09:59:00|20|40"},
      {"the id line", title + "<setting><settingid>1</settingid></setting>", 5, 0, 0x80, 0, 0,
       u"H|FFFFFF22|Area One||7|20|20|10\nid: 12"},
      {"an unknown map setting", title + "<setting><settingid>99</settingid></setting>", 5, 0, 0, 0, 0,
       u"H|FFFFFF22|Area One||7|0|0|10"},
      {"above the highest level",
       title + "<requiredlevel_min>51</requiredlevel_min>"
               "<setting><settingid>1</settingid></setting>",
       50, 1, 0x40, 0, 0, u""},
      {"above the highest level, entered by flag 0x80",
       title + "<requiredlevel_min>51</requiredlevel_min><setting><settingid>1</settingid></setting>", 1, 0,
       0x80, 0, 0, u"H|FFFFFF22|???||7|20|20|10\nid: 12"},
  };
  for (const auto& c : cases) {
    const auto area = AreaFromChildren(c.area);
    // The test XML does not hold these values, so they are set after parsing. The fixed 7 fills
    // the fourth argument of both templates.
    area->players = 7;
    area->ownerClanId = c.owner;
    area->ownerCount = c.ownerCount;
    EXPECT_EQ(WideToUtf8(area->BuildMapHint(AreaTestPlayer(c.level, c.clanId, c.flags))), WideToUtf8(c.hint))
        << c.what;
  }
}

}  // namespace
}  // namespace qlx::test
