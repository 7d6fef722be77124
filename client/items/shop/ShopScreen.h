#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "client/items/CheckOutShop.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"
#include "game/model/UnitStats.h"

namespace qlx {

class GUIComponent;
class GUIGrid;
class GUIGridItem;
class SceneNode;
class ShopCart;
class ShopGroup;
class ShopNavigation;
class ShopPart;
class Stuff;
class UnitFaceComposer;

// The shop: the assortment's three parts and the hot page of marked offers as tabs, categories and tile
// grids, the unit selection, and the way out with or without buying.
class ShopScreen : public GUIScreen, public CheckOutShop {
 public:
  static constexpr const char* kName = "ShopScreen";
  static constexpr const char* kLayout = "/-gui/shopscreen.xml";
  static constexpr int32_t kPageTabCount = 4;
  static constexpr int32_t kCategoryTabCount = 20;
  static constexpr int32_t kSubcategoryButtonCount = 15;
  static constexpr int32_t kPartCount = 3;
  static constexpr int32_t kUnitCount = 3;
  static constexpr uint16_t kAdminFlag = 0x80;
  static constexpr uint16_t kMaleFlag = 0x8000;
  static constexpr int32_t kFavouritesCategory = 99;

  explicit ShopScreen(const std::string& layout = kLayout);
  ~ShopScreen() override;

  // Discounts, unlocks and free storage slots anew, then the grid; an open check-out screen updates.
  void RefreshBonuses();
  void SelectPage(int32_t page);
  void SelectCategory(int32_t index);
  void SelectSubcategory(int32_t index);
  void SelectUnit(int32_t slot);
  void RebuildPage();
  // Money, cart and buttons.
  void UpdateInfoPanel();
  void FillStuffList(const ShopGroup& group, uint16_t relatedId);
  void FillFaceList(const ShopGroup& group);
  void FillAbilityList(const ShopGroup& group);

  // CheckOutShop.
  IntrusivePtr<ShopCart> GetCart() const override;
  std::array<float, 3> GetDiscountFactors() const override { return discountFactors_; }
  void Purchase(bool send) override;
  void Refresh() override;
  void OnRechargeButton() override;

  static void OnExitButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnAddButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDelButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRechargeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRotateButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCheckOutButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnReferralButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRefreshFaceButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnUnitIcon(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnPageTab(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCategoryTab(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSubcategoryButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnGridDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);

  int32_t GetSelectedUnit() const { return selectedUnit_; }
  int64_t GetCartTotal() const { return cartTotal_; }
  int32_t GetFreeStorageSlots() const { return freeStorageSlots_; }
  float GetDiscountFactor(int32_t part) const;
  int64_t GetDiscountEnd(int32_t part) const;
  const std::array<std::set<uint16_t>, kPartCount>& GetUnlockedIds() const { return unlockedIds_; }
  const std::map<uint16_t, uint16_t>& GetOwnedCounts() const { return ownedCounts_; }
  // Null outside 0..2.
  IntrusivePtr<GUIGrid> GetGrid(int32_t part) const;
  IntrusivePtr<GUIComponent> GetGridFrame(int32_t part) const;
  const IntrusivePtr<ShopPart>& GetHotPart(int32_t part) const;

  // Cart and try-on (ShopScreenCart.cpp, ShopScreenTryOn.cpp).
  // Puts the selected tile of the effective part into the cart or takes it out; false when a rule refused
  // or nothing is selected.
  bool ChangeCart(bool add);
  // Adds the selected tile, asking first when an outfit element would replace a timed one.
  void AddSelectedTile();
  void UpdateFacePreview();
  void RotatePreview(bool forward);
  // Forgets the selected unit's tried-on elements, weapon and armour.
  void ResetPreview();
  static void OnOutfitWarningYes(const IntrusivePtr<GUIScreen>& screen);
  // Null outside 0..2.
  const std::array<uint16_t, 13>* GetTriedOn(int32_t unit) const;
  uint16_t GetPreviewWeapon(int32_t unit) const;
  uint16_t GetPreviewArmour(int32_t unit) const;
  int32_t GetPreviewDirection(int32_t unit) const;

 private:
  // The selected tile of the effective part's grid: buttons, usability line and try-on.
  void UpdateSelection();
  void SelectStuffTile(uint16_t prototypeId);
  void SelectFaceTile(int64_t key);
  bool MayUnitUse(const Stuff& item, int32_t unit) const;
  bool AddOffer(int32_t part, uint16_t id);

  void TakeOwnedCounts();
  void MakePageTabs();
  void MakeCategoryTabs();
  void MakeUnits();
  void MakeGrids();
  void ApplyFavourites();
  // A tab or button of code: the five looks, the click handler, hidden.
  IntrusivePtr<GUIComponent> MakeTab(const IntrusivePtr<GUIComponent>& root, const std::string& name,
                                     const std::array<IntrusivePtr<SceneNode>, 3>& looks, int32_t width,
                                     int32_t height, int32_t tag, GUIComponent::Handler handler);
  IntrusivePtr<GUIGridItem> BuildStuffTile(uint16_t prototypeId, uint16_t relatedId, int32_t& mark);
  IntrusivePtr<GUIGridItem> BuildAbilityTile(uint16_t abilityId, int32_t& mark);
  IntrusivePtr<GUIGridItem> BuildOutfitTile(uint16_t elementId, int32_t& mark);
  IntrusivePtr<GUIGridItem> BuildColorTile(uint8_t color, int32_t layer, int32_t& mark);
  // The price line under a tile: the price tag and the price, or the worn tick.
  IntrusivePtr<SceneNode> BuildPriceText(int32_t price, bool worn) const;
  void AddMarker(const IntrusivePtr<SceneNode>& node, int32_t mark) const;
  void AddBasket(const IntrusivePtr<SceneNode>& node, float y, int32_t count) const;
  void FillGrid(int32_t part, const std::vector<IntrusivePtr<GUIGridItem>>& tiles,
                const std::vector<int32_t>& marks);
  int64_t PlayerMoney() const;
  int32_t EffectivePart() const;

  std::unique_ptr<ShopNavigation> navigation_;
  std::array<UnitStats, kUnitCount> unitStats_{};
  int32_t selectedUnit_ = 0;
  IntrusivePtr<ShopCart> cart_;
  int32_t freeStorageSlots_ = 0;
  int64_t cartTotal_ = 0;
  std::array<IntrusivePtr<ShopPart>, kPartCount> hotParts_;
  std::array<IntrusivePtr<GUIComponent>, kPartCount> gridFrames_;
  bool admin_ = false;
  std::array<float, kPartCount> discountFactors_{1.0f, 1.0f, 1.0f};
  std::array<int64_t, kPartCount> discountEnds_{};
  std::array<std::set<uint16_t>, kPartCount> unlockedIds_;
  std::map<uint16_t, uint16_t> ownedCounts_;
  std::array<IntrusivePtr<GUIGrid>, kPartCount> grids_;
  std::array<IntrusivePtr<GUIComponent>, kPageTabCount> pageTabs_;
  std::array<IntrusivePtr<GUIComponent>, kUnitCount> unitIcons_;
  std::array<IntrusivePtr<GUIComponent>, kCategoryTabCount> categoryTabs_;
  std::array<IntrusivePtr<GUIComponent>, kSubcategoryButtonCount> subcategoryButtons_;
  std::array<IntrusivePtr<UnitFaceComposer>, kUnitCount> faceManagers_;
  std::array<IntrusivePtr<SceneNode>, kUnitCount> previewNodes_;
  std::array<std::array<int32_t, 2>, kUnitCount> previewDirections_{};
  std::array<uint16_t, kUnitCount> previewWeapons_{};
  std::array<uint16_t, kUnitCount> previewArmours_{};
  std::array<std::array<uint16_t, 13>, kUnitCount> triedOn_{};
  std::array<IntrusivePtr<GUIComponent>, kUnitCount> stuffStatus_;
  bool hotPageShown_ = false;
  int16_t playerLevel_ = 0;
  int32_t genderCode_ = 2;
};

}  // namespace qlx
