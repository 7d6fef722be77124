#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class CheckOutShop;
class GUIComponent;
class GUIGrid;
class SceneNode;
class ShopCart;
class UnitFaceComposer;

// One row of the check-out list.
struct CartEntry {
  int32_t part = 0;  // 0 item, 1 outfit element, 2 ability
  uint16_t unitSlot = 0;
  uint16_t id = 0;
  uint16_t count = 0;
  int32_t term = 0;       // an outfit element's days
  int32_t unitPrice = 0;  // after the part's discount; 0 when the shop does not offer it
};

// The review of the open shop's cart before paying: one row per entry with its price, cash and cost, and
// buy, remove, recharge, free cash and back. It works on the shop's cart and never owns it.
class CheckOutScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "CheckOutScreen";
  static constexpr const char* kLayout = "/-gui/checkoutscreen.xml";
  static constexpr uint16_t kShopLockFlag = 0x1000;

  explicit CheckOutScreen(const std::string& layout = kLayout);
  ~CheckOutScreen() override;

  // Rebuilds cost, totals and rows from the cart; nothing without a cart.
  void Refresh();
  // The entries of the cart that get a row, in row order, and the team's faces wearing the cart's outfit.
  void BuildCartList();
  // Cash, cost and the button states; without a cart cost 0 and buy and remove disabled.
  void UpdateTotals();
  // One unit less of the selected row's entry.
  void RemoveSelected();

  static void OnBuyButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnFreeCashButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnRechargeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCheckOutRemoveButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnCheckOutListClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);

  // The shop's page rule: with the shop lock the "ShopLocked" popup, else the address in the browser.
  static void OpenShopPage(const std::string& address);

  const IntrusivePtr<ShopCart>& GetCart() const { return cart_; }
  int64_t GetCost() const { return cost_; }
  const std::vector<CartEntry>& GetEntries() const { return entries_; }
  const IntrusivePtr<GUIGrid>& GetCartList() const { return cartList_; }
  // The face of the team slot 0..2 wearing the cart's new outfit elements, and its output node; null for an
  // empty slot or without a face factory.
  const IntrusivePtr<UnitFaceComposer>& GetPreviewFace(int32_t slot) const { return previewFaces_.at(slot); }
  const IntrusivePtr<SceneNode>& GetPreviewNode(int32_t slot) const { return previewNodes_.at(slot); }

 private:
  static CheckOutShop* FindShop();
  // The row node of an entry, its hint and its name (shown above the price); hint and name are empty for an
  // element or ability the repositories do not know.
  IntrusivePtr<SceneNode> BuildRow(const CartEntry& entry, std::u16string& hint, std::u16string& name) const;
  // An outfit element's icon: its preview on the backdrop, with a copy of the unit's preview face and name.
  IntrusivePtr<SceneNode> BuildOutfitIcon(const CartEntry& entry) const;
  void BuildPreviewFaces();

  IntrusivePtr<ShopCart> cart_;
  int64_t cost_ = 0;
  IntrusivePtr<GUIComponent> buyButton_;
  IntrusivePtr<GUIComponent> removeButton_;
  std::array<float, 3> factors_{1.0f, 1.0f, 1.0f};
  IntrusivePtr<GUIGrid> cartList_;
  std::vector<CartEntry> entries_;
  std::array<IntrusivePtr<UnitFaceComposer>, 3> previewFaces_;
  std::array<IntrusivePtr<SceneNode>, 3> previewNodes_;
};

}  // namespace qlx
