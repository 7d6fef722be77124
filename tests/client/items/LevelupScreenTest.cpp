/*
 * Checks the level-up popup in two layers. The LevelUpGifts test feeds pairs of reward rows
 * straight to the rule function and compares the gains it returns; the screen tests put a previous
 * level and a player level into the game client, build the popup and read back its captions.
 * Fixture files supply the rewards, areas and perks, and a token table supplies the texts, so the
 * expected captions depend on both. GameClient is a singleton, so TearDown has to clear what the
 * tests put there.
 */
#include "client/items/LevelupScreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "client/items/LevelupRules.h"
#include "client/net/GameClient.h"
#include "engine/core/text/TextConversion.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/screen/GUIManager.h"
#include "game/model/GameSettings.h"
#include "game/model/LocationManager.h"
#include "game/model/Player.h"
#include "game/model/PrototypeRepository.h"
#include "tests/engine/gui/PopupFixture.h"
#include "tests/support/TokenLocalizer.h"

namespace qlx::test::levelup_screen_test {
namespace {

constexpr char kFixtures[] = "tests/client/items/fixtures/levelup";

using Kind = LevelUpGiftKind;

// A comparable copy of the kind and value of a LevelUpGift, so that whole lists can be compared in
// one expectation.
struct Gift {
  Kind kind;
  int32_t value;
  bool operator==(const Gift&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Gift; failures then show the kind and value as numbers.
void PrintTo(const Gift& g, std::ostream* out) {
  *out << "{" << static_cast<int32_t>(g.kind) << ", " << g.value << "}";
}

std::vector<Gift> Gifts(const GameSettings::LevelRewards& previous,
                        const GameSettings::LevelRewards& current) {
  std::vector<Gift> out;
  for (const LevelUpGift& gift : LevelUpGifts(previous, current)) out.push_back({gift.kind, gift.value});
  return out;
}

// Each row holds hit points, weight, perk points and skill points, in that order. A gain is
// current minus previous: 30 - 10 = 20 hit points in "all four". Zero gains are skipped and the
// rest move up, so a lone skill gain comes first.
TEST(LevelUpGifts, NonZeroGainsPackFromTheFirstSlotInTheirFixedOrder) {
  struct Case {
    const char* name;
    GameSettings::LevelRewards previous;
    GameSettings::LevelRewards current;
    std::vector<Gift> expected;
  };
  // The widest int32 difference: kMax - kMin is 2^32 - 1, which wraps to -1.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Perk and skill gains are reduced to signed 16 bits: 65535 - 0 becomes -1, and 1 - 65535 =
  // -65534 becomes 2.
  const Case cases[] = {
      {"only skill points", {10, 2, 1, 4}, {10, 2, 1, 9}, {{Kind::kSkillPoints, 5}}},
      {"all four",
       {10, 2, 1, 4},
       {30, 5, 3, 9},
       {{Kind::kHitPoints, 20}, {Kind::kWeight, 3}, {Kind::kPerkPoints, 2}, {Kind::kSkillPoints, 5}}},
      {"nothing", {10, 2, 1, 4}, {10, 2, 1, 4}, {}},
      {"weight and perk points", {0, 0, 0, 0}, {0, 7, 1, 0}, {{Kind::kWeight, 7}, {Kind::kPerkPoints, 1}}},
      {"16-bit losses are signed",
       {0, 0, 3, 0},
       {0, 0, 1, 65535},
       {{Kind::kPerkPoints, -2}, {Kind::kSkillPoints, -1}}},
      {"16-bit gains wrap", {0, 0, 65535, 0}, {0, 0, 1, 0}, {{Kind::kPerkPoints, 2}}},
      {"int32 gains wrap", {kMin, 0, 0, 0}, {kMax, 0, 0, 0}, {{Kind::kHitPoints, -1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Gifts(c.previous, c.current), c.expected) << c.name;
}

class LevelupScreenTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    // The settings, locations and prototypes are all redirected to the fixture folder before a
    // screen is built, so the expected numbers do not follow the game's own data.
    GameSettings::ResetForTest(std::string(kFixtures) + "/skillactions.xml");
    LocationManager::ResetForTest(std::string(kFixtures) + "/locations.xml");
    PrototypeRepository::Instance().SetBaseFolderForTest(kFixtures);
    // The %d forms receive the gain, so 60 hit points read "60 hp"; the bracketed texts stand out
    // as headings in the centre caption.
    localizer = std::make_unique<ScopedTokenLocalizer>(std::map<std::u16string, std::u16string>{
        {u"Screen.GameFinish.LevelUp", u"Level %d"},
        {u"Screen.GameFinish.maximumHP", u"%d hp"},
        {u"Screen.GameFinish.maximumHPtitle", u"HP"},
        {u"Screen.GameFinish.maximumWeight", u"%d kg"},
        {u"Screen.GameFinish.maximumWeighttitle", u"Weight"},
        {u"Screen.GameFinish.freePerk", u"%d perks"},
        {u"Screen.GameFinish.freePerktitle", u"Perks"},
        {u"Screen.GameFinish.freeSkill", u"%d skills"},
        {u"Screen.GameFinish.freeSkilltitle", u"Skills"},
        {u"Screen.GameFinish.newArea", u"[areas]"},
        {u"Screen.GameFinish.newPerk", u"[perks]"},
        {u"area.one", u"One"},
        {u"area.five", u"Five"},
        {u"area.six", u"Six"},
        {u"perc.first", u"First"},
        {u"perc.fifth", u"Fifth"},
        {u"perc.sixth", u"Sixth"},
        {u"perc.tenth", u"Tenth"},
    });
    player = MakeIntrusive<Player>(0, "Alpha1");
    GameClient::Instance().SetPlayer(player);
  }
  void TearDown() override {
    GameClient::Instance().SetPlayer(nullptr);
    GameClient::Instance().SetPreviousLevel(0);
    PopupFixture::TearDown();
    // The token table is released only after the base teardown has run.
    localizer.reset();
  }

  // The screen is built without arguments and has to find both levels in the game client, so they
  // are set first. The returned reference keeps the screen usable after it leaves the stack.
  IntrusivePtr<LevelupScreen> Show(int32_t previous, int16_t level) {
    GameClient::Instance().SetPreviousLevel(previous);
    player->level = level;
    auto screen = MakeIntrusive<LevelupScreen>();
    GUIManager::Instance().PushScreen(screen, 0, true);
    script->Idle();
    return screen;
  }
  static std::string Caption(const IntrusivePtr<LevelupScreen>& screen, const std::string& name) {
    const IntrusivePtr<GUIComponent> component = screen->GetComponent(name);
    // A missing component yields a readable text, so the comparison fails with a clear message and
    // not a null access.
    return component ? WideToUtf8(component->GetCaption()) : "<missing>";
  }
  // Every slot names its title "gifttitle", so the search starts from the slot and not from the
  // screen. The slot itself must exist, as it is not checked.
  static std::string Title(const IntrusivePtr<LevelupScreen>& screen, int32_t slot) {
    const IntrusivePtr<GUIComponent> title =
        screen->GetComponent("gift" + std::to_string(slot))->FindComponent("gifttitle", true);
    return title ? WideToUtf8(title->GetCaption()) : "<missing>";
  }
  // Slots are numbered from 1, so element 0 of the result is gift1.
  static std::vector<bool> Shown(const IntrusivePtr<LevelupScreen>& screen) {
    std::vector<bool> shown;
    for (int32_t slot = 1; slot <= 4; ++slot)
      shown.push_back(screen->GetComponent("gift" + std::to_string(slot))->IsVisible());
    return shown;
  }

  std::unique_ptr<ScopedTokenLocalizer> localizer;
  IntrusivePtr<Player> player;
};

using LevelupScreen = LevelupScreenTest;

// The previous level is left out and the new one included: going from 3 to 6 lists the entries of
// five and six, but not those of one or ten.
TEST_F(LevelupScreen, ARiseOfSeveralLevelsSumsTheirRewardsAndListsWhatOpened) {
  const auto screen = Show(3, 6);
  ASSERT_TRUE(screen->IsLoaded());
  EXPECT_EQ(Caption(screen, "levelmessage"), "Level 6");
  EXPECT_EQ(Shown(screen), (std::vector<bool>{true, true, true, true}));
  const std::vector<std::string> captions = {Caption(screen, "gift1"), Caption(screen, "gift2"),
                                             Caption(screen, "gift3"), Caption(screen, "gift4")};
  EXPECT_EQ(captions, (std::vector<std::string>{"60 hp", "9 kg", "6 perks", "15 skills"}));
  const std::vector<std::string> titles = {Title(screen, 1), Title(screen, 2), Title(screen, 3),
                                           Title(screen, 4)};
  EXPECT_EQ(titles, (std::vector<std::string>{"HP", "Weight", "Perks", "Skills"}));
  const std::string centre = Caption(screen, "giftcenter");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // What follows the perks heading is checked by name and order alone.
  EXPECT_EQ(centre.rfind("[areas]#[*0]#{!0xFFFFFF22}Five#{!}\n#[*0]#{!0xFFFFFF22}Six#{!}\n[perks]", 0), 0u)
      << centre;
  const size_t fifth = centre.find("Fifth");
  const size_t sixth = centre.find("Sixth");
  EXPECT_NE(fifth, std::string::npos) << centre;
  EXPECT_NE(sixth, std::string::npos) << centre;
  EXPECT_LT(fifth, sixth);
  EXPECT_EQ(centre.find("First"), std::string::npos) << centre;
  EXPECT_EQ(centre.find("Tenth"), std::string::npos) << centre;
  EXPECT_EQ(centre.find("One"), std::string::npos) << centre;
}

// With no new area or perk, the headings are dropped too, leaving the caption completely empty.
TEST_F(LevelupScreen, OnlySkillPointsTakeTheFirstSlotAndNothingNewLeavesTheCentreEmpty) {
  const auto screen = Show(6, 7);
  EXPECT_EQ(Caption(screen, "levelmessage"), "Level 7");
  EXPECT_EQ(Shown(screen), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Caption(screen, "gift1"), "3 skills");
  EXPECT_EQ(Title(screen, 1), "Skills");
  EXPECT_EQ(Caption(screen, "giftcenter"), "");
}

// An exception to leaving out the previous level: a rise from level 1 also lists the perks of
// level 1, since no earlier popup could have shown them. Sixth stays out because the new level is
// 5.
TEST_F(LevelupScreen, TheFirstRiseFromLevelOneListsTheLevelOnePerksToo) {
  const auto screen = Show(1, 5);
  const std::string centre = Caption(screen, "giftcenter");
  EXPECT_NE(centre.find("First"), std::string::npos) << centre;
  EXPECT_NE(centre.find("Fifth"), std::string::npos) << centre;
  EXPECT_EQ(centre.find("Sixth"), std::string::npos) << centre;
  EXPECT_NE(centre.find("Five"), std::string::npos) << centre;
}

// Swapped levels are logged but still shown: the gain of 3 skills from 6 to 7 turns into -3 from 7
// to 6, and nothing counts as opened.
TEST_F(LevelupScreen, APreviousLevelAboveTheNewOnePrintsSignedLossesAndLogs) {
  const auto screen = Show(7, 6);
  EXPECT_EQ(Caption(screen, "levelmessage"), "Level 6");
  EXPECT_EQ(Shown(screen), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(Caption(screen, "gift1"), "-3 skills");
  EXPECT_EQ(Caption(screen, "giftcenter"), "");
  EXPECT_EQ(WarningsWith("LevelupScreen::LevelupScreen: previous level 7"), 1);
}

// Skill points landing in gift4 shows that all three other gains were non-zero, since gifts fill
// the slots without gaps. The area of level 1 is listed as well.
TEST_F(LevelupScreen, APreviousLevelOfZeroCountsEveryRowAndLogs) {
  const auto screen = Show(0, 2);
  EXPECT_EQ(Caption(screen, "gift1"), "10 hp");
  EXPECT_EQ(Caption(screen, "gift4"), "4 skills");
  EXPECT_EQ(WarningsWith("LevelupScreen::LevelupScreen: previous level 0"), 1);
  const std::string centre = Caption(screen, "giftcenter");
  EXPECT_NE(centre.find("One"), std::string::npos) << centre;
  EXPECT_NE(centre.find("First"), std::string::npos) << centre;
}

TEST_F(LevelupScreen, OkClosesThePopup) {
  const auto screen = Show(3, 6);
  screen->GetComponent("okbutton")->FireClick(true);
  // Closing takes an unspecified number of frames, so this waits until the screen is gone, with a
  // limit of 100 so that a failure cannot hang the run. The name is qualified because the alias
  // above makes the bare LevelupScreen mean the fixture.
  for (int32_t i = 0; i < 100 && GUIManager::Instance().FindScreen(qlx::LevelupScreen::kName); ++i)
    script->Idle();
  EXPECT_FALSE(GUIManager::Instance().FindScreen(qlx::LevelupScreen::kName));
}

TEST_F(LevelupScreen, AMissingLayoutLeavesAnEmptyPopup) {
  GameClient::Instance().SetPreviousLevel(3);
  player->level = 6;
  // Built directly because Show cannot pass a layout. The screen is never pushed, so the warning
  // has to come from construction alone.
  const auto screen = MakeIntrusive<qlx::LevelupScreen>("/-gui/test/nosuchlayout.xml");
  EXPECT_FALSE(screen->IsLoaded());
  EXPECT_EQ(WarningsWith("LevelupScreen::LevelupScreen: cannot load"), 1);
}

}  // namespace
}  // namespace qlx::test::levelup_screen_test
