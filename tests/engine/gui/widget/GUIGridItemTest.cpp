/*
 * Checks that a GUIGridItem hands back what it was given, through its constructor or its setters,
 * and which state it starts in.
 */
#include "engine/gui/widget/GUIGridItem.h"

#include <gtest/gtest.h>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/scene/node/SceneNode.h"

namespace qlx::test::gui_grid_item_test {
namespace {

TEST(GUIGridItem, KeepsItsPictureHintAndValueAndStartsEnabledWithoutHeight) {
  auto node = MakeIntrusive<SceneNode>();
  // The value is negative and wider than 32 bits, so narrowing it or losing its sign on the way
  // would fail the comparison below.
  GUIGridItem item(node, u"hint", -0x123456789LL);
  EXPECT_EQ(item.GetNode(), node);
  EXPECT_EQ(item.GetHint(), u"hint");
  EXPECT_EQ(item.GetValue(), -0x123456789LL);
  EXPECT_TRUE(item.IsEnabled());
  EXPECT_EQ(item.GetHeight(), 0);
  item.SetEnabled(false);
  item.SetHeight(30);
  EXPECT_FALSE(item.IsEnabled());
  EXPECT_EQ(item.GetHeight(), 30);
}

TEST(GUIGridItem, KeepsTheTextItsRowWasBuiltFrom) {
  GUIGridItem picture(MakeIntrusive<SceneNode>(), u"", 0);
  EXPECT_EQ(picture.GetText(), u"");
  GUIGridItem row(MakeIntrusive<SceneNode>(), u"hint", 5);
  row.SetText(u"#{^170}Alpha1");
  EXPECT_EQ(row.GetText(), u"#{^170}Alpha1");
}

}  // namespace
}  // namespace qlx::test::gui_grid_item_test
