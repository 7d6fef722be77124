/*
 * Checks the constant tables of the model against literal values and naming rules, including that
 * entries of two tables line up by index.
 */
#include "game/model/ModelTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace qlx {
namespace {

TEST(ModelTables, EmptySlotFilesFollowTheUnitSlots) {
  const std::string_view expected[] = {"/-object/slotstuff-armor.xml", "/-object/slotstuff-weapon1.xml",
                                       "/-object/slotstuff-weapon2.xml"};
  for (size_t i = 0; i < UnitSlotNames.size(); ++i) {
    // Both tables share the index, so reordering one of them alone fails here.
    EXPECT_EQ(expected[i], EmptySlotNodeFiles[i]) << UnitSlotNames[i];
    // Drops the first five characters of the slot name and looks for the rest in the file name at
    // the same index.
    EXPECT_NE(std::string_view::npos, EmptySlotNodeFiles[i].find(UnitSlotNames[i].substr(5))) << i;
  }
  EXPECT_EQ("/-object/slotstuff-locked.xml", EmptySlotNodeFiles.back());
}

TEST(ModelTables, ScreenNamesAreDistinctScreens) {
  std::set<std::string_view> names(ScreenNames.begin(), ScreenNames.end());
  // A set keeps one copy of equal names, so this counts distinct ones.
  EXPECT_EQ(31u, names.size());
  for (std::string_view name : ScreenNames) EXPECT_TRUE(name.ends_with("Screen")) << name;
  EXPECT_EQ(1u, names.count("UnitInventoryScreen"));
  EXPECT_EQ("marlek.exe", kLoaderExecutableName);
}

TEST(ModelTables, MarkupPairsAndActionPointIcons) {
  struct Case {
    size_t index;
    std::u16string_view off;
    std::u16string_view on;
  };
  // Pair 0 exchanges one icon for another, while pair 1 keeps the unchecked icon and appends
  // markup to it.
  for (const Case& c :
       {Case{0, u"#{checkbox}", u"#{checkbox2}"}, Case{1, u"#{checkbox}", u"#{checkbox}#{<-32}#{btn_ok}"}}) {
    EXPECT_EQ(c.off, CheckBoxMarkups[c.index].off) << c.index;
    EXPECT_EQ(c.on, CheckBoxMarkups[c.index].on) << c.index;
  }
  for (std::u16string_view markup : ActionPointIconMarkups) {
    EXPECT_TRUE(markup.starts_with(u"#{ap_") && markup.ends_with(u"}"));
  }
  // The void icon has to stay last in the table.
  EXPECT_EQ(u"#{ap_void}", ActionPointIconMarkups.back());
}

}  // namespace
}  // namespace qlx
