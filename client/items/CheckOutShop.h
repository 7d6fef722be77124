#pragma once

#include <array>

#include "engine/core/base/IntrusivePtr.h"

namespace qlx {

class ShopCart;

// What the check-out screen needs of the open shop screen: its cart, its price factors and its purchase.
// The shop screen implements it; the check-out screen finds it by the screen name "ShopScreen".
class CheckOutShop {
 public:
  static constexpr const char* kScreenName = "ShopScreen";

  virtual ~CheckOutShop() = default;

  virtual IntrusivePtr<ShopCart> GetCart() const = 0;
  // Items, outfit and abilities.
  virtual std::array<float, 3> GetDiscountFactors() const = 0;
  // Sends the cart when send is set.
  virtual void Purchase(bool send) = 0;
  virtual void Refresh() = 0;
  virtual void OnRechargeButton() = 0;
};

}  // namespace qlx
