#pragma once

#include <array>
#include <cstdint>

namespace qlx {

// Where the shop was left: the page, and per page the category and per category the subcategory. It
// outlives the shop screen so that the shop reopens there; the first shop screen of the process sets it
// up.
class ShopRememberedView {
 public:
  static constexpr int32_t kPageCount = 4;
  static constexpr int32_t kCategoryCount = 20;
  using Subcategories = std::array<std::array<int32_t, kCategoryCount>, kPageCount>;

  static ShopRememberedView& Instance();
  // Back to the state before the first shop screen.
  void Reset();

  int32_t page = -1;
  std::array<int32_t, kPageCount> category{};
  Subcategories subcategory{};
};

}  // namespace qlx
