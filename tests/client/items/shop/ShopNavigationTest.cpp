/*
 * Tests how the shop's navigation works out the current page, category and subcategory, and which
 * tabs, buttons and item group to show. The fixture builds a small assortment of group trees plus
 * three hot parts, and a ShopNavigation reads them together with a remembered view that the tests
 * write and read directly. The tests call Begin before they select or ask for plans; selections,
 * the hot fallback and category planning leave their result in that view. Because the view
 * outlives the navigation, a second navigation made over it picks up where the first one stopped.
 */
#include "client/items/shop/ShopNavigation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/items/shop/ShopRememberedView.h"
#include "game/model/ShopAssortment.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"
#include "tests/support/RecordingLogTarget.h"

namespace qlx::test::shop_navigation_test {
namespace {

IntrusivePtr<ShopGroup> Group(const std::u16string& name, std::vector<uint16_t> ids,
                              std::vector<IntrusivePtr<ShopGroup>> groups = {}) {
  auto group = MakeIntrusive<ShopGroup>();
  group->name = name;
  group->itemIds = std::move(ids);
  group->groups = std::move(groups);
  return group;
}

// The mark is what the cases vary: with mark 1 an ordinary viewer does not see the item, while
// marks 0, 3 and 5 leave it visible here.
IntrusivePtr<ShopItem> Item(uint16_t id, int32_t mark) {
  auto item = MakeIntrusive<ShopItem>();
  item->id = id;
  item->price = 10;
  item->mark = mark;
  return item;
}

IntrusivePtr<ShopPart> Part(IntrusivePtr<ShopGroup> root, std::vector<IntrusivePtr<ShopItem>> items) {
  auto part = MakeIntrusive<ShopPart>();
  part->root = std::move(root);
  part->items = std::move(items);
  return part;
}

// A hot part: its root holds the ids directly.
IntrusivePtr<ShopPart> Hot(std::vector<uint16_t> ids) { return Part(Group(u"hot", std::move(ids)), {}); }

// Face elements by gender: 610 both, 611 male, 612 female.
std::optional<int32_t> SampleFaceGender(uint16_t id) {
  static const std::map<uint16_t, int32_t> genders = {{610, 0}, {611, 1}, {612, 2}};
  const auto found = genders.find(id);
  // No value means the id is no known face element, and the navigation then hides it, as it does
  // for 999.
  if (found == genders.end()) return std::nullopt;
  return found->second;
}

// A remembered view and the sample parts: stuff with three categories (the second with two sub-groups),
// faces with two, abilities with one; the hot parts as each test sets them.
class ShopNavigation : public testing::Test {
 protected:
  void SetUp() override {
    log = AttachRecordingLog();
    stuffRoot = Group(u"Stuff", {},
                      {Group(u"Favourites", {50001}),
                       Group(u"Weapons", {}, {Group(u"Rifles", {50001, 50002}), Group(u"Pistols", {50003})}),
                       Group(u"Ammunition", {49000})});
    // The face part has no item entries: its elements are shown by gender and need no entry of
    // their own.
    parts = {Part(stuffRoot, {Item(50001, 0), Item(50002, 5), Item(50003, 1), Item(49000, 3)}),
             Part(Group(u"Faces", {}, {Group(u"Hair", {610, 611}), Group(u"Hats", {612})}), {}),
             Part(Group(u"Abilities", {}, {Group(u"All", {1, 2})}), {Item(1, 0), Item(2, 0)})};
    hotParts = {Hot({50002, 49000}), Hot({}), Hot({})};
  }
  std::unique_ptr<qlx::ShopNavigation> Make(ShopViewer viewer = {}) {
    // The fixture bears the name of the class under test, so that class needs its qlx:: prefix.
    // The view is shared with the navigation; tests that alter parts or hotParts do so before
    // calling this.
    auto navigation = std::make_unique<qlx::ShopNavigation>(view, parts, hotParts, viewer, &SampleFaceGender);
    navigation->Begin();
    return navigation;
  }
  static std::vector<bool> Shown(const qlx::ShopNavigation::CategoryPlan& plan) {
    std::vector<bool> shown;
    for (int32_t k = 0; k < plan.count; ++k) shown.push_back(plan.tabs[static_cast<size_t>(k)].shown);
    return shown;
  }

  std::shared_ptr<RecordingLogTarget> log;
  ShopRememberedView view;
  IntrusivePtr<ShopGroup> stuffRoot;
  qlx::ShopNavigation::Parts parts;
  qlx::ShopNavigation::Parts hotParts;
};

TEST_F(ShopNavigation, FirstShopOpensTheHotPageLaterOnesKeepTheView) {
  // The page stays at its default here, and Begin treats the view as new: it opens page 3 and
  // clears the stale categories. Tests that set view.page before Begin find their remembered
  // values kept.
  view.category = {4, 4, 4, 4};
  view.subcategory[0][1] = 6;
  auto first = Make();
  EXPECT_EQ(3, view.page);
  EXPECT_EQ((std::array<int32_t, 4>{0, 0, 0, 0}), view.category);
  EXPECT_EQ(0, view.subcategory[0][1]);

  view.page = 2;
  view.category[2] = 0;
  view.subcategory[0][1] = 1;
  auto second = Make();
  EXPECT_EQ(2, view.page);
  EXPECT_EQ(1, view.subcategory[0][1]);
}

TEST_F(ShopNavigation, HotFallbackMovesToAFilledHotPart) {
  struct Case {
    std::string name;
    std::vector<std::vector<uint16_t>> hot;
    int32_t page;
    int32_t category;
    int32_t pageAfter;
    int32_t categoryAfter;
  };
  // With hot lists {}, {}, {3} and category 0 the first filled part is index 2, so the category
  // moves there. With none filled, page 3 gives way to page 0 and the category stays. A page other
  // than the hot one is left as it is, as in the last case.
  const std::vector<Case> cases = {
      {"remembered part filled", {{1}, {2}, {3}}, 3, 2, 3, 2},
      {"remembered part empty", {{}, {}, {3}}, 3, 0, 3, 2},
      {"first filled wins", {{}, {2}, {3}}, 3, 0, 3, 1},
      {"none filled", {{}, {}, {}}, 3, 1, 0, 1},
      {"none filled, other page", {{}, {}, {}}, 2, 1, 2, 1},
  };
  for (const Case& c : cases) {
    hotParts = {Hot(c.hot[0]), Hot(c.hot[1]), Hot(c.hot[2])};
    view.page = c.page;
    view.category[3] = c.category;
    // The navigation is a temporary; its result is read from the view, which survives it.
    Make()->ApplyHotFallback();
    EXPECT_EQ(c.pageAfter, view.page) << c.name;
    EXPECT_EQ(c.categoryAfter, view.category[3]) << c.name;
  }
}

TEST_F(ShopNavigation, SingleHotTabCollapses) {
  auto navigation = Make();
  const auto single = navigation->PlanCategories();
  EXPECT_EQ(3, single.count);
  // All three tabs are planned, but a single filled one offers no choice, so none is shown.
  EXPECT_EQ(0, single.shown);
  EXPECT_EQ((std::vector<bool>{false, false, false}), Shown(single));

  hotParts[2] = Hot({1});
  auto two = Make()->PlanCategories();
  EXPECT_EQ(2, two.shown);
  EXPECT_EQ((std::vector<bool>{true, false, true}), Shown(two));
  // The tab of the current category, here 0, is the disabled one.
  EXPECT_FALSE(two.tabs[0].enabled);
  EXPECT_TRUE(two.tabs[2].enabled);
  EXPECT_FLOAT_EQ(0.0f, two.tabs[0].x);
  // Shown tabs are packed without gaps: tab 2 is the second shown one and sits at 54, not two
  // steps along at 108.
  EXPECT_FLOAT_EQ(54.0f, two.tabs[2].x);
}

TEST_F(ShopNavigation, HiddenRememberedCategoryGivesWayToTheFirstShown) {
  // Favourites holds only a plain item; Ammunition only a hot one: hide Favourites by a warned mark.
  parts[0]->items[0] = Item(50001, 1);
  view.page = 0;
  view.category[0] = 0;
  auto navigation =
      std::make_unique<qlx::ShopNavigation>(view, parts, hotParts, ShopViewer{}, &SampleFaceGender);
  navigation->Begin();
  const auto plan = navigation->PlanCategories();
  // Weapons stays visible through 50002 (mark 5) alone, since 50001 and 50003 both carry mark 1
  // now.
  EXPECT_EQ((std::vector<bool>{false, true, true}), Shown(plan));
  // The remembered category 0 is hidden, so the view itself has moved to the first shown one.
  EXPECT_EQ(1, view.category[0]);
  EXPECT_FALSE(plan.tabs[1].enabled);
  EXPECT_TRUE(plan.tabs[2].enabled);
  EXPECT_FLOAT_EQ(0.0f, plan.tabs[1].x);
  EXPECT_FLOAT_EQ(54.0f, plan.tabs[2].x);
}

TEST_F(ShopNavigation, ItemsShowByGenderMarkAndUnlock) {
  ShopViewer male;
  male.genderCode = 1;
  // The default gender code counts as female, which the face cases below rely on.
  ShopViewer female;
  ShopViewer admin;
  admin.admin = true;
  ShopViewer unlocked;
  unlocked.unlocked[0] = {50003};
  struct Case {
    std::string name;
    ShopViewer viewer;
    int32_t part;
    uint16_t id;
    bool shown;
  };
  // Id 12345 has no item entry in the part, and not even an administrator sees it: that right
  // lifts the mark, not the missing entry.
  const std::vector<Case> cases = {
      {"face of both, male", male, 1, 610, true},
      {"face of both, female", female, 1, 610, true},
      {"male face, male", male, 1, 611, true},
      {"male face, female", female, 1, 611, false},
      {"female face, male", male, 1, 612, false},
      {"female face, female", female, 1, 612, true},
      {"unknown face", male, 1, 999, false},
      {"plain item", female, 0, 50001, true},
      {"warned item", female, 0, 50003, false},
      {"warned item, admin", admin, 0, 50003, true},
      {"warned item, unlocked", unlocked, 0, 50003, true},
      {"unlocked for another part", unlocked, 2, 50003, false},
      {"unpriced item", admin, 0, 12345, false},
      {"ability", female, 2, 1, true},
  };
  for (const Case& c : cases) {
    // Asked without Begin: the answer needs the part, the id and the viewer, not the current page.
    qlx::ShopNavigation navigation(view, parts, hotParts, c.viewer, &SampleFaceGender);
    EXPECT_EQ(c.shown, navigation.IsItemShown(c.part, c.id)) << c.name;
  }
}

TEST_F(ShopNavigation, FaceCategoriesFollowTheViewersGender) {
  view.page = 1;
  ShopViewer male;
  male.genderCode = 1;
  auto forMale = std::make_unique<qlx::ShopNavigation>(view, parts, hotParts, male, &SampleFaceGender);
  forMale->Begin();
  // Hats holds 612 alone, so it disappears for a male viewer; Hair remains for a female one
  // through 610.
  EXPECT_EQ((std::vector<bool>{true, false}), Shown(forMale->PlanCategories()));
  ShopViewer female;
  auto forFemale = std::make_unique<qlx::ShopNavigation>(view, parts, hotParts, female, &SampleFaceGender);
  forFemale->Begin();
  EXPECT_EQ((std::vector<bool>{true, true}), Shown(forFemale->PlanCategories()));
}

TEST_F(ShopNavigation, SelectionsIgnoreNegativePagesAndRepeats) {
  auto navigation = Make();
  view.page = 0;
  EXPECT_TRUE(navigation->SelectCategory(1));
  EXPECT_EQ(1, view.category[0]);
  EXPECT_FALSE(navigation->SelectCategory(1));
  EXPECT_FALSE(navigation->SelectCategory(-1));
  // Category indexes end at 19, matching the cap of 20 that the tab plan applies.
  EXPECT_FALSE(navigation->SelectCategory(20));
  EXPECT_TRUE(navigation->SelectSubcategory(1));
  EXPECT_EQ(1, view.subcategory[0][1]);
  EXPECT_FALSE(navigation->SelectSubcategory(1));
  EXPECT_FALSE(navigation->SelectSubcategory(-1));
  view.page = -1;
  EXPECT_FALSE(navigation->SelectCategory(2));
  EXPECT_FALSE(navigation->SelectSubcategory(0));
  EXPECT_EQ(1, view.category[0]);
  view.page = 0;
  // A negative category has no slot to remember a subcategory in, so the selection is refused.
  view.category[0] = -1;
  EXPECT_FALSE(navigation->SelectSubcategory(0));
}

TEST_F(ShopNavigation, RefreshTellsWhetherTheViewChanged) {
  auto navigation = Make();
  view.page = 0;
  view.category[0] = 1;
  struct Step {
    std::string name;
    int32_t category;
    int32_t subcategory;
    bool changed;
    std::u16string group;
  };
  // A step is compared with the refresh before it. An index past the end falls back one level:
  // subcategory 5 of Weapons yields Weapons itself, category 7 the root. A negative category also
  // yields the root, and it reports a change even when repeated.
  const std::vector<Step> steps = {
      {"first refresh", 1, 0, true, u"Rifles"},
      {"same view", 1, 0, false, u"Rifles"},
      {"other subcategory", 1, 1, true, u"Pistols"},
      {"same again", 1, 1, false, u"Pistols"},
      {"other category", 2, 0, true, u"Ammunition"},
      {"back", 1, 1, true, u"Pistols"},
      {"negative category", -1, 0, true, u"Stuff"},
      {"negative again", -1, 0, true, u"Stuff"},
      {"subcategory past the groups", 1, 5, true, u"Weapons"},
      {"category past the groups", 7, 0, true, u"Stuff"},
  };
  for (const Step& step : steps) {
    view.category[0] = step.category;
    // A negative category would turn into a huge index here, so nothing is stored for it.
    if (step.category >= 0) view.subcategory[0][static_cast<size_t>(step.category)] = step.subcategory;
    const auto plan = navigation->BeginRefresh();
    ASSERT_TRUE(plan.has_value()) << step.name;
    EXPECT_EQ(step.changed, plan->viewChanged) << step.name;
    ASSERT_TRUE(plan->group) << step.name;
    EXPECT_EQ(step.group, plan->group->name) << step.name;
    EXPECT_EQ(0, plan->part) << step.name;
  }
  view.page = -1;
  EXPECT_FALSE(navigation->BeginRefresh().has_value());
}

TEST_F(ShopNavigation, HotRefreshFillsTheHotPartOfTheCategory) {
  hotParts[2] = Hot({1});
  auto navigation = Make();
  view.category[3] = 2;
  const auto plan = navigation->BeginRefresh();
  ASSERT_TRUE(plan.has_value());
  // On the hot page the part to fill is the category, 2, and not the page number 3; the group is
  // that hot part's root, which has no subcategories.
  EXPECT_EQ(2, plan->part);
  EXPECT_EQ(hotParts[2]->root.get(), plan->group.get());
  EXPECT_TRUE(navigation->PlanSubcategories().empty());
}

TEST_F(ShopNavigation, OverflowIsCappedWithOneWarningEach) {
  std::vector<IntrusivePtr<ShopGroup>> many;
  std::vector<IntrusivePtr<ShopGroup>> children;
  for (int i = 0; i < 18; ++i) children.push_back(Group(u"child", {50001}));
  many.push_back(Group(u"big", {}, children));
  // With the big group in front this makes 25 categories, 5 over the cap of 20; big itself has 18
  // children against a cap of 15. The warnings name these full counts.
  for (int i = 1; i < 25; ++i) many.push_back(Group(u"cat", {50001}));
  parts[0]->root = Group(u"Stuff", {}, many);
  view.page = 0;
  auto navigation =
      std::make_unique<qlx::ShopNavigation>(view, parts, hotParts, ShopViewer{}, &SampleFaceGender);
  navigation->Begin();
  view.category[0] = 0;
  const auto plan = navigation->PlanCategories();
  EXPECT_EQ(20, plan.count);
  EXPECT_EQ(20, plan.shown);
  const auto buttons = navigation->PlanSubcategories();
  EXPECT_EQ(15u, buttons.size());
  EXPECT_EQ(1u, log->CountLines("ShopScreen::RebuildPage: too many categories: 25"));
  EXPECT_EQ(1u, log->CountLines("ShopScreen::RebuildPage: too many subcategories: 18"));
  EXPECT_FALSE(navigation->SelectCategory(24));
}

TEST_F(ShopNavigation, SubcategoryButtonsShowFilledGroups) {
  parts[0]->root->groups[1]->groups.push_back(Group(u"Empty", {}));
  parts[0]->root->groups[1]->groups.push_back(Group(u"Warned", {50003}));
  view.page = 0;
  auto navigation = Make();
  view.category[0] = 1;
  // Selects Pistols, whose button will be hidden: being current and being visible are independent.
  view.subcategory[0][1] = 1;
  const auto buttons = navigation->PlanSubcategories();
  // Hidden groups keep their button entry, so a button's position equals its subcategory index.
  ASSERT_EQ(4u, buttons.size());
  // Pistols holds only a warned item.
  EXPECT_EQ(
      (std::vector<bool>{true, false, false, false}),
      (std::vector<bool>{buttons[0].visible, buttons[1].visible, buttons[2].visible, buttons[3].visible}));
  EXPECT_TRUE(buttons[0].enabled);
  EXPECT_FALSE(buttons[1].enabled);
}

TEST_F(ShopNavigation, MissingPartIsAnEmptyPage) {
  parts[1] = nullptr;
  hotParts[1] = ShopPart::MakeFilteredCopy(ShopAssortment(), 1);
  view.page = 1;
  auto navigation = Make();
  const auto plan = navigation->PlanCategories();
  EXPECT_EQ(0, plan.count);
  EXPECT_EQ(0, plan.shown);
  EXPECT_TRUE(navigation->PlanSubcategories().empty());
  const auto refresh = navigation->BeginRefresh();
  // Page 1 is valid, so there is a plan, yet with no group to fill from; a negative page gives no
  // plan at all.
  ASSERT_TRUE(refresh.has_value());
  EXPECT_FALSE(refresh->group);
}

}  // namespace
}  // namespace qlx::test::shop_navigation_test
