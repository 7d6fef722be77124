/*
 * Works out which shop tabs and buttons show and which group of goods a refresh lists, without
 * drawing anything itself. The selection lives in the remembered view, held by reference, so it
 * survives this object; the last-shown tables belong to the object and serve only to detect a
 * change of view. Begin has to come first, because a fresh view has page -1 and the planning calls
 * then return nothing. PlanCategories may correct the remembered category, so it belongs before
 * PlanSubcategories and BeginRefresh, which read it.
 */
#include "client/items/shop/ShopNavigation.h"

#include <algorithm>
#include <utility>

#include "client/items/shop/ShopRememberedView.h"
#include "client/items/shop/ShopTileRules.h"
#include "engine/core/log/LogLine.h"
#include "game/model/ShopGroup.h"
#include "game/model/ShopItem.h"
#include "game/model/ShopPart.h"

namespace qlx {

namespace {

constexpr float kShopTabStep = 54.0f;

bool ShopNavInRange(int32_t value, int32_t count) { return value >= 0 && value < count; }

// A missing group and an index past its sub-groups both give null, so callers can step down the
// tree without testing the bounds first.
IntrusivePtr<ShopGroup> ShopNavSubgroup(const IntrusivePtr<ShopGroup>& group, int32_t index) {
  if (!group || !ShopNavInRange(index, static_cast<int32_t>(group->groups.size()))) return nullptr;
  return group->groups[static_cast<size_t>(index)];
}

// Looks only at ids held directly by the root, because the hot page lists its root and does not
// step down into sub-groups.
bool ShopNavHasItems(const IntrusivePtr<ShopPart>& part) {
  return part && part->root && !part->root->itemIds.empty();
}

// The item of the id without the part's warning for a missing one.
IntrusivePtr<ShopItem> ShopNavFindItem(const ShopPart& part, uint16_t id) {
  for (const IntrusivePtr<ShopItem>& item : part.items)
    if (item && item->id == id) return item;
  return nullptr;
}

}  // namespace

ShopNavigation::ShopNavigation(ShopRememberedView& view, Parts parts, Parts hotParts, ShopViewer viewer,
                               FaceGender faceGender)
    : view_(view),
      parts_(std::move(parts)),
      hotParts_(std::move(hotParts)),
      viewer_(std::move(viewer)),
      faceGender_(std::move(faceGender)) {
  // -1 lies outside the tables, so the first BeginRefresh of each page reports a changed view.
  lastCategory_.fill(-1);
  for (auto& row : lastSubcategory_) row.fill(-1);
}

void ShopNavigation::Begin() {
  if (view_.page == -1) {
    view_.page = kHotPage;
    view_.category.fill(0);
    for (auto& row : view_.subcategory) row.fill(0);
  }
  // Cleared even when the remembered view is kept, so the first refresh after this does not try to
  // keep a scroll position or selection.
  lastCategory_.fill(-1);
  for (auto& row : lastSubcategory_) row.fill(-1);
}

void ShopNavigation::ApplyHotFallback() {
  int32_t& hot = view_.category[kHotPage];
  if (ShopNavInRange(hot, kPartCount) && ShopNavHasItems(hotParts_[static_cast<size_t>(hot)])) return;
  for (int32_t k = 0; k < kPartCount; ++k) {
    if (ShopNavHasItems(hotParts_[static_cast<size_t>(k)])) {
      hot = k;
      return;
    }
  }
  // With no hot items the remembered hot category stays as it was; only a view standing on the hot
  // page is moved.
  if (view_.page == kHotPage) view_.page = 0;
}

int32_t ShopNavigation::GetPage() const { return view_.page; }

void ShopNavigation::SetPage(int32_t page) { view_.page = page; }

// On page 3 with hot category 2 the answer is 2, the ability part, so prices and grids follow the
// part and not the page.
int32_t ShopNavigation::EffectivePart() const {
  const int32_t page = view_.page;
  if (page == kHotPage) {
    const int32_t hot = view_.category[kHotPage];
    return ShopNavInRange(hot, kPartCount) ? hot : -1;
  }
  return ShopNavInRange(page, kPartCount) ? page : -1;
}

bool ShopNavigation::SelectCategory(int32_t index) {
  const int32_t page = view_.page;
  if (!ShopNavInRange(page, kPageCount) || !ShopNavInRange(index, kMaxCategories)) return false;
  int32_t& remembered = view_.category[static_cast<size_t>(page)];
  // A repeat returns false so that the caller can skip rebuilding the page.
  if (index == remembered) return false;
  remembered = index;
  return true;
}

bool ShopNavigation::SelectSubcategory(int32_t index) {
  const int32_t page = view_.page;
  if (!ShopNavInRange(page, kPageCount) || !ShopNavInRange(index, ShopRememberedView::kCategoryCount))
    return false;
  const int32_t category = view_.category[static_cast<size_t>(page)];
  if (!ShopNavInRange(category, kMaxCategories)) return false;
  // Page and category together pick the cell, so each category keeps its own subcategory while the
  // user moves between tabs.
  int32_t& remembered = view_.subcategory[static_cast<size_t>(page)][static_cast<size_t>(category)];
  if (index == remembered) return false;
  remembered = index;
  return true;
}

bool ShopNavigation::IsItemShown(int32_t part, uint16_t id) const {
  // Faces are judged by gender alone here: neither the offer nor its mark is read, so the tile
  // builder may still drop an element that passes.
  if (part == kFacePart) {
    const std::optional<int32_t> gender = faceGender_ ? faceGender_(id) : std::nullopt;
    return gender && (*gender == 0 || *gender == viewer_.genderCode);
  }
  if (!ShopNavInRange(part, kPartCount) || !parts_[static_cast<size_t>(part)]) return false;
  // Searched in the full part, not in the hot copy, so an item on the hot page meets the same test
  // as on its own page.
  const IntrusivePtr<ShopItem> item = ShopNavFindItem(*parts_[static_cast<size_t>(part)], id);
  if (!item) return false;
  return IsShopEntryShown(ShopEntryKind::kItem, item->mark, viewer_.admin,
                          viewer_.unlocked[static_cast<size_t>(part)].contains(id));
}

bool ShopNavigation::HasShownItem(const ShopGroup& group, int32_t part) const {
  return std::any_of(group.itemIds.begin(), group.itemIds.end(),
                     [this, part](uint16_t id) { return IsItemShown(part, id); });
}

bool ShopNavigation::IsCategoryVisible(const ShopGroup& group, int32_t part) const {
  if (group.groups.empty() && group.itemIds.empty()) return false;
  // Outside the face part a category with sub-groups counts as visible without a look inside them;
  // a face category needs a shown item among its own ids.
  if (part == kFacePart || group.groups.empty()) return HasShownItem(group, part);
  return true;
}

IntrusivePtr<ShopGroup> ShopNavigation::PageRoot(int32_t page) const {
  if (page == kHotPage) {
    const int32_t hot = view_.category[kHotPage];
    if (!ShopNavInRange(hot, kPartCount) || !hotParts_[static_cast<size_t>(hot)]) return nullptr;
    return hotParts_[static_cast<size_t>(hot)]->root;
  }
  if (!ShopNavInRange(page, kPartCount) || !parts_[static_cast<size_t>(page)]) return nullptr;
  return parts_[static_cast<size_t>(page)]->root;
}

// Works in three passes: find the visible categories, move the remembered one if it is not among
// them, then place the tabs. The middle pass has to come before the last, which disables the tab
// of the remembered category.
ShopNavigation::CategoryPlan ShopNavigation::PlanCategories() {
  CategoryPlan plan;
  const int32_t page = view_.page;
  if (!ShopNavInRange(page, kPageCount)) return plan;
  const bool hot = page == kHotPage;
  const IntrusivePtr<ShopGroup> root = PageRoot(page);
  int32_t count = hot ? kPartCount : (root ? static_cast<int32_t>(root->groups.size()) : 0);
  if (count > kMaxCategories) {
    LogLine(LogLevel::Warning) << "ShopScreen::RebuildPage: too many categories: " << count;
    count = kMaxCategories;
  }
  plan.count = count;
  std::array<bool, kMaxCategories> visible{};
  for (int32_t k = 0; k < count; ++k) {
    const auto index = static_cast<size_t>(k);
    // Off the hot page a null root gives a count of 0, so this loop never reaches root->groups
    // without a root.
    IntrusivePtr<ShopGroup> group =
        hot ? (hotParts_[index] ? hotParts_[index]->root : nullptr) : root->groups[index];
    // On the hot page each category is its own part.
    const int32_t part = hot ? k : page;
    visible[index] = group && IsCategoryVisible(*group, part);
    plan.tabs[index].group = std::move(group);
  }
  int32_t& remembered = view_.category[static_cast<size_t>(page)];
  // When no category is visible the search finds nothing and the remembered value stays.
  if (!ShopNavInRange(remembered, count) || !visible[static_cast<size_t>(remembered)]) {
    for (int32_t k = 0; k < count; ++k) {
      if (visible[static_cast<size_t>(k)]) {
        remembered = k;
        break;
      }
    }
  }
  for (int32_t k = 0; k < count; ++k) {
    Tab& tab = plan.tabs[static_cast<size_t>(k)];
    if (!visible[static_cast<size_t>(k)]) continue;
    tab.shown = true;
    tab.enabled = k != remembered;
    // Position counts shown tabs only, so hidden ones leave no gap: with categories 0 and 2
    // visible, the tabs stand at 0 and 54.
    tab.x = kShopTabStep * static_cast<float>(plan.shown);
    ++plan.shown;
  }
  // A single hot part leaves nothing to choose, so its tab is hidden; the remembered category
  // still points at it and its goods are listed.
  if (hot && plan.shown == 1) {
    for (Tab& tab : plan.tabs) tab.shown = false;
    plan.shown = 0;
  }
  return plan;
}

std::vector<ShopNavigation::Button> ShopNavigation::PlanSubcategories() const {
  std::vector<Button> buttons;
  const int32_t page = view_.page;
  if (!ShopNavInRange(page, kPageCount) || page == kHotPage) return buttons;
  const int32_t category = view_.category[static_cast<size_t>(page)];
  const IntrusivePtr<ShopGroup> group = ShopNavSubgroup(PageRoot(page), category);
  // The sub-group test bounds the category by the root's size only; this one keeps it inside the
  // 20 columns of the table read below.
  if (!group || !ShopNavInRange(category, kMaxCategories)) return buttons;
  int32_t count = static_cast<int32_t>(group->groups.size());
  if (count > kMaxSubcategories) {
    LogLine(LogLevel::Warning) << "ShopScreen::RebuildPage: too many subcategories: " << count;
    count = kMaxSubcategories;
  }
  const int32_t remembered = view_.subcategory[static_cast<size_t>(page)][static_cast<size_t>(category)];
  for (int32_t j = 0; j < count; ++j) {
    Button button;
    button.group = group->groups[static_cast<size_t>(j)];
    button.enabled = j != remembered;
    // Hidden buttons stay in the list, so a button's position remains its subcategory index. A
    // remembered subcategory that is hidden is not moved, unlike a category.
    button.visible = button.group && !button.group->itemIds.empty() && HasShownItem(*button.group, page);
    buttons.push_back(std::move(button));
  }
  return buttons;
}

// Compares the current selection with the one stored at the last refresh of the same page, then
// stores it, so asking twice reports a change only the first time.
std::optional<ShopNavigation::RefreshPlan> ShopNavigation::BeginRefresh() {
  const int32_t page = view_.page;
  if (!ShopNavInRange(page, kPageCount)) return std::nullopt;
  const auto p = static_cast<size_t>(page);
  const int32_t category = view_.category[p];
  const bool categoryInTable = ShopNavInRange(category, kMaxCategories);
  const int32_t subcategory = categoryInTable ? view_.subcategory[p][static_cast<size_t>(category)] : 0;
  const int32_t lastCategory = lastCategory_[p];
  // A last category outside the table (none yet) always counts as a change.
  const bool changed = lastCategory != category || !ShopNavInRange(lastCategory, kMaxCategories) ||
                       lastSubcategory_[p][static_cast<size_t>(lastCategory)] != subcategory;
  // Written only after the comparison above. The values are kept per page, so coming back to a
  // page whose category and subcategory have not moved counts as unchanged.
  lastCategory_[p] = category;
  if (categoryInTable) lastSubcategory_[p][static_cast<size_t>(category)] = subcategory;

  RefreshPlan plan;
  plan.page = page;
  plan.part = EffectivePart();
  plan.viewChanged = changed;
  IntrusivePtr<ShopGroup> group = PageRoot(page);
  if (page != kHotPage) {
    // Steps down as far as the tree goes: with no such subcategory the category's own group is
    // listed, and with no such category the page root.
    if (IntrusivePtr<ShopGroup> sub = ShopNavSubgroup(group, category)) {
      group = std::move(sub);
      if (IntrusivePtr<ShopGroup> inner = ShopNavSubgroup(group, subcategory)) group = std::move(inner);
    }
  }
  plan.group = std::move(group);
  return plan;
}

}  // namespace qlx
