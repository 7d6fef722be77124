#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ShopGroup;
class ShopPart;
class ShopRememberedView;

// Who looks at the shop: what the mark-1 rule and the face gender test read.
struct ShopViewer {
  bool admin = false;
  int32_t genderCode = 2;                      // 1 male, 2 female
  std::array<std::set<uint16_t>, 3> unlocked;  // stuff, outfit, feature ids
};

// The shop's pages, categories and subcategories over the assortment's parts and their hot copies: which
// tabs show, what the remembered view becomes and which group a refresh fills. Pages: 0 stuff, 1 faces,
// 2 abilities, 3 hot; on the hot page the category picks the hot part.
class ShopNavigation {
 public:
  static constexpr int32_t kPageCount = 4;
  static constexpr int32_t kHotPage = 3;
  static constexpr int32_t kPartCount = 3;
  static constexpr int32_t kFacePart = 1;
  static constexpr int32_t kMaxCategories = 20;
  static constexpr int32_t kMaxSubcategories = 15;
  using Parts = std::array<IntrusivePtr<ShopPart>, kPartCount>;
  // The gender (0 both, 1 male, 2 female) of a face element; none for an unknown element.
  using FaceGender = std::function<std::optional<int32_t>(uint16_t)>;

  struct Tab {
    bool shown = false;
    bool enabled = false;
    IntrusivePtr<ShopGroup> group;
    float x = 0.0f;
  };
  struct CategoryPlan {
    int32_t count = 0;  // categories of the page
    std::array<Tab, kMaxCategories> tabs{};
    int32_t shown = 0;
  };
  struct Button {
    bool visible = false;
    bool enabled = false;
    IntrusivePtr<ShopGroup> group;
  };
  struct RefreshPlan {
    int32_t page = 0;
    int32_t part = 0;  // the effective part
    IntrusivePtr<ShopGroup> group;
    bool viewChanged = true;
  };

  ShopNavigation(ShopRememberedView& view, Parts parts, Parts hotParts, ShopViewer viewer,
                 FaceGender faceGender);

  // At a shop's construction: the first one of the process opens the hot page with zeroed tables; the
  // last shown category and subcategory start unknown.
  void Begin();
  // The remembered hot category moves to the first hot part with items; with none the hot page gives way
  // to page 0.
  void ApplyHotFallback();

  // The ids unlocked per part, as the bonuses now give them.
  void SetUnlocked(const std::array<std::set<uint16_t>, kPartCount>& unlocked) {
    viewer_.unlocked = unlocked;
  }

  int32_t GetPage() const;
  void SetPage(int32_t page);
  // The remembered hot category on the hot page, else the page; -1 when neither names a part.
  int32_t EffectivePart() const;
  // False (nothing remembered) for a negative page or index, an index past the tables or a repeat.
  bool SelectCategory(int32_t index);
  bool SelectSubcategory(int32_t index);

  // Whether an offer of the part passes: on the face part a known element of both genders or the
  // viewer's, elsewhere a priced item that is not warned, or is unlocked, or the viewer is an
  // administrator.
  bool IsItemShown(int32_t part, uint16_t id) const;
  // The category tabs of the current page; a remembered category that is not shown becomes the first
  // shown one. Warns once when the page has more categories than tabs.
  CategoryPlan PlanCategories();
  // The buttons of the remembered category's sub-groups (none on the hot page). Warns once when there
  // are more than buttons.
  std::vector<Button> PlanSubcategories() const;
  // The group, part and whether the view changed since the last refresh; remembers what it shows. None
  // for a negative page.
  std::optional<RefreshPlan> BeginRefresh();

  const Parts& GetHotParts() const { return hotParts_; }

 private:
  // The root of the page (on the hot page the hot part's of the remembered category); null when absent.
  IntrusivePtr<ShopGroup> PageRoot(int32_t page) const;
  bool IsCategoryVisible(const ShopGroup& group, int32_t part) const;
  bool HasShownItem(const ShopGroup& group, int32_t part) const;

  ShopRememberedView& view_;
  Parts parts_;
  Parts hotParts_;
  ShopViewer viewer_;
  FaceGender faceGender_;
  std::array<int32_t, kPageCount> lastCategory_{};
  std::array<std::array<int32_t, kMaxCategories>, kPageCount> lastSubcategory_{};
};

}  // namespace qlx
