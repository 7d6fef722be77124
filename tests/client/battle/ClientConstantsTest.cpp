/*
 * Pins down the constant tables of the battle client: their sizes, the order of their entries and
 * the exact text of names, markup tags and option keys. Order matters because entries are reached
 * by index, so a name moved to another place is as much a failure as a changed one. The direct
 * table tests use indices known to be in range; the last test goes through the lookup functions,
 * which also accept an index outside the table and then give an empty result.
 */
#include "client/battle/ClientConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/battle/BattleSession.h"
#include "client/settings/UserConfigSettings.h"

namespace qlx::test::client_constants_test {
namespace {

TEST(ClientConstants, TablesHaveTheirSizes) {
  struct Case {
    const char* table;
    size_t size;
    size_t expected;
  };
  // Sizes are taken as plain numbers because the tables hold different element types and could not
  // share one array themselves. The table's name travels along only to label a failure.
  const Case cases[] = {
      {"ScreenNames", ScreenNames.size(), 31},
      {"ActionPointIconMarkups", ActionPointIconMarkups.size(), 5},
      {"CheckBoxMarkups", CheckBoxMarkups.size(), 2},
      {"EmptySlotNodeFiles", EmptySlotNodeFiles.size(), 5},
      {"kIgnoreFlagKeys", kIgnoreFlagKeys.size(), 7},
      {"kFriendNotificationKeys", kFriendNotificationKeys.size(), 4},
      {"kScreenDescriptionKeys", kScreenDescriptionKeys.size(), 10},
      {"StuffModificationNames", StuffModificationNames.size(), 57},
      {"WeaponTypeNames", WeaponTypeNames.size(), 11},
      {"SkillNames", SkillNames.size(), 12},
      {"UnitParameterNames", UnitParameterNames.size(), 18},
      {"OverlayScreenNames", OverlayScreenNames.size(), 17},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.table;
}

// The order is nearly alphabetical but not quite: UnitPercAddScreen and UnitPercScreen stand
// between OptionsScreen and PlayerInfoScreen. Sorting the table would therefore shift entries and
// fail here.
TEST(ClientConstants, ScreenNamesInTheirOrder) {
  const std::vector<std::string_view> expected = {
      "ApproveScreen",    "AwardArrangeScreen",  "AwardScreen",       "ChangeStuffScreen",
      "CheckOutScreen",   "ClanInfoScreen",      "CreditsScreen",     "GameFinishScreen",
      "GameMenuScreen",   "GameScreen",          "HintScreen",        "LevelupScreen",
      "LocationScreen",   "LoginScreen",         "MakeTeamScreen",    "MapScreen",
      "MarketScreen",     "OptionsScreen",       "UnitPercAddScreen", "UnitPercScreen",
      "PlayerInfoScreen", "PopupScreen",         "PreGameScreen",     "RewardScreen",
      "SelectTeamScreen", "ShopScreen",          "TournamentScreen",  "TourTimeScreen",
      "TradeScreen",      "UnitInventoryScreen", "UnitStorageScreen"};
  // Comparing whole vectors checks length, order and text at once, so an added or missing name
  // fails too.
  EXPECT_EQ(std::vector<std::string_view>(ScreenNames.begin(), ScreenNames.end()), expected);
}

// Overlay names are matched by text against ScreenNames, so renaming a screen means changing both
// tables together.
TEST(ClientConstants, EveryOverlayScreenIsANamedScreen) {
  for (const std::string_view name : OverlayScreenNames) {
    EXPECT_NE(std::find(ScreenNames.begin(), ScreenNames.end(), name), ScreenNames.end()) << name;
  }
  // Popups are closed by what they are, not by a name.
  EXPECT_EQ(std::find(OverlayScreenNames.begin(), OverlayScreenNames.end(), "PopupScreen"),
            OverlayScreenNames.end());
  EXPECT_EQ(OverlayScreenNames.front(), "GameMenuScreen");
  // Together with the front and back entries this fixes three positions, 0, 12 and 16, of the 17
  // names; the order between them is not checked here.
  EXPECT_EQ(OverlayScreenNames[12], "HintScreen");
  EXPECT_EQ(OverlayScreenNames.back(), "MapScreen");
}

// The tags are compared as UTF-16 literals, character for character. Entries 0 and 1 of the action
// point icons, and 2 and 3, are pairs in which the second adds an _h suffix, while the last entry
// stands alone.
TEST(ClientConstants, MarkupTags) {
  EXPECT_EQ(ActionPointIconMarkups[0], u"#{ap_common}");
  EXPECT_EQ(ActionPointIconMarkups[1], u"#{ap_common_h}");
  EXPECT_EQ(ActionPointIconMarkups[2], u"#{ap_move}");
  EXPECT_EQ(ActionPointIconMarkups[3], u"#{ap_move_h}");
  EXPECT_EQ(ActionPointIconMarkups[4], u"#{ap_void}");
  // The plain boxes, then the boxes with the ok mark; both share the off form.
  EXPECT_EQ(CheckBoxMarkups[0].off, u"#{checkbox}");
  EXPECT_EQ(CheckBoxMarkups[0].on, u"#{checkbox2}");
  EXPECT_EQ(CheckBoxMarkups[1].off, u"#{checkbox}");
  EXPECT_EQ(CheckBoxMarkups[1].on, u"#{checkbox}#{<-32}#{btn_ok}");
  EXPECT_EQ(kAffordablePriceMarkup, u"#{!0xFFFFFF00!0xFFFFFF00!0xFFFFFFFF!0xFFFFFFFF}");
  // Differs from the affordable form only in its first two colour values, 0xFFFF3333 in place of
  // 0xFFFFFF00; the last two stay 0xFFFFFFFF in both.
  EXPECT_EQ(kUnaffordablePriceMarkup, u"#{!0xFFFF3333!0xFFFF3333!0xFFFFFFFF!0xFFFFFFFF}");
  EXPECT_EQ(kLoaderExecutableName, "marlek.exe");
}

TEST(ClientConstants, SlotPicturesAndOptionKeysByIndex) {
  const std::vector<std::string_view> slots = {
      "/-object/slotstuff-armor.xml", "/-object/slotstuff-weapon1.xml", "/-object/slotstuff-weapon2.xml",
      "/-object/slotstuff-luck.xml", "/-object/slotstuff-locked.xml"};
  EXPECT_EQ(std::vector<std::string_view>(EmptySlotNodeFiles.begin(), EmptySlotNodeFiles.end()), slots);
  // The 21 flag slots in order: ignore keys 0-6, friend notifications 7-10, screen descriptions 11-20.
  const std::vector<std::string> keys = {"ignore_message_common",
                                         "ignore_message_private",
                                         "ignore_message_team",
                                         "ignore_gamecreate",
                                         "ignore_gamejoin",
                                         "ignore_request",
                                         "ignore_playerlist",
                                         "notify_friend_onlinestatus",
                                         "notify_friend_changelocation",
                                         "notify_friend_combatstatus",
                                         "notify_friend_levelup",
                                         "screen_description_welcome",
                                         "screen_description_storage",
                                         "screen_description_trade",
                                         "screen_description_stats",
                                         "screen_description_lp_gamelist",
                                         "screen_description_lp_newgame",
                                         "screen_description_lp_units",
                                         "screen_description_lp_clan",
                                         "screen_description_lp_rank",
                                         "screen_description_lp_location"};
  // The three key tables are joined in slot order, 7 + 4 + 10 = 21 entries. Slot 12, for example,
  // is entry 12 - 11 = 1 of the screen descriptions, screen_description_storage. Growing one table
  // shifts the slots of those after it. Copying into std::string makes the comparison go by text
  // and not by pointer.
  std::vector<std::string> slotsInOrder;
  for (const char* key : kIgnoreFlagKeys) slotsInOrder.emplace_back(key);
  for (const char* key : kFriendNotificationKeys) slotsInOrder.emplace_back(key);
  for (const char* key : kScreenDescriptionKeys) slotsInOrder.emplace_back(key);
  EXPECT_EQ(slotsInOrder, keys);
}

// Samples first, last and a few inner entries, so an insertion or removal before a sampled index
// shows up as a wrong name there.
TEST(ClientConstants, NameTablesAtTheirEdges) {
  EXPECT_EQ(StuffModificationNames[0], "");
  EXPECT_EQ(StuffModificationNames[1], "durable");
  EXPECT_EQ(StuffModificationNames[23], "legendary");
  EXPECT_EQ(StuffModificationNames[53], "epic");
  EXPECT_EQ(StuffModificationNames[56], "regenerating");
  EXPECT_EQ(WeaponTypeNames[0], "melee");
  EXPECT_EQ(WeaponTypeNames[7], "rocketlauncher");
  EXPECT_EQ(WeaponTypeNames[10], "mine");
  EXPECT_EQ(SkillNames[10], "trap");
  EXPECT_EQ(SkillNames[11], "medikit");
  // Skills 0 to 9 carry the same names as the weapon types with the same index. The tables part at
  // 10, where weapons have mine and skills have trap, so an index can be shared only below 10.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(SkillNames[i], WeaponTypeNames[i]) << i;
  EXPECT_EQ(UnitParameterNames[1], "maxstuffcount");
  EXPECT_EQ(UnitParameterNames[2], "hp");
  EXPECT_EQ(UnitParameterNames[3], "hpregeneration");
  EXPECT_EQ(UnitParameterNames[17], "resistance_splash");
}

TEST(ClientConstants, CheckedLookupsGiveEmptyOutsideTheirTables) {
  struct Case {
    const char* lookup;
    int32_t index;
    std::string expected;
  };
  // Turns the seven lookups into one call with one return type, so a single table can drive them
  // all. The final return takes whatever name was not matched above, so a further lookup needs its
  // own branch before it.
  const auto run = [](const char* lookup, int32_t index) -> std::string {
    const std::string name = lookup;
    if (name == "WeaponTypeName") return std::string(WeaponTypeName(index));
    if (name == "SkillName") return std::string(SkillName(index));
    if (name == "StuffModificationName") return std::string(StuffModificationName(index));
    if (name == "EmptySlotNodeFile") return std::string(EmptySlotNodeFile(index));
    if (name == "IgnoreFlagKey") return IgnoreFlagKey(index);
    if (name == "FriendNotificationKey") return FriendNotificationKey(index);
    return ScreenDescriptionKey(index);
  };
  // Each lookup is tried just below its table, at its last entry, one past it and far beyond.
  // WeaponTypeName has 11 entries, so 10 still gives mine and 11 is the first index outside. The
  // index is signed, which is what lets -1 reach the check.
  const Case cases[] = {
      {"WeaponTypeName", -1, ""},
      {"WeaponTypeName", 0, "melee"},
      {"WeaponTypeName", 10, "mine"},
      {"WeaponTypeName", 11, ""},
      {"WeaponTypeName", 127, ""},
      {"SkillName", -1, ""},
      {"SkillName", 11, "medikit"},
      {"SkillName", 12, ""},
      {"SkillName", 127, ""},
      {"StuffModificationName", -1, ""},
      {"StuffModificationName", 0, ""},
      {"StuffModificationName", 56, "regenerating"},
      {"StuffModificationName", 57, ""},
      {"StuffModificationName", 127, ""},
      {"EmptySlotNodeFile", -1, ""},
      {"EmptySlotNodeFile", 4, "/-object/slotstuff-locked.xml"},
      {"EmptySlotNodeFile", 5, ""},
      {"EmptySlotNodeFile", 127, ""},
      {"IgnoreFlagKey", -1, ""},
      {"IgnoreFlagKey", 6, "ignore_playerlist"},
      {"IgnoreFlagKey", 7, ""},
      {"IgnoreFlagKey", 127, ""},
      {"FriendNotificationKey", -1, ""},
      {"FriendNotificationKey", 3, "notify_friend_levelup"},
      {"FriendNotificationKey", 4, ""},
      {"FriendNotificationKey", 127, ""},
      {"ScreenDescriptionKey", -1, ""},
      {"ScreenDescriptionKey", 9, "screen_description_lp_location"},
      {"ScreenDescriptionKey", 10, ""},
      {"ScreenDescriptionKey", 127, ""},
  };
  // The label prints as a call, such as SkillName(12), to tell the many rows apart.
  for (const Case& c : cases)
    EXPECT_EQ(run(c.lookup, c.index), c.expected) << c.lookup << "(" << c.index << ")";
}

}  // namespace
}  // namespace qlx::test::client_constants_test
