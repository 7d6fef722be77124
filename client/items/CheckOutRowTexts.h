#pragma once

#include <cstdint>
#include <string>

namespace qlx {

// The texts of one check-out row: the price of the whole entry, and for a count above 1 the green count
// mark and the "count x unit price" line; both empty for a count of 1.
struct CheckOutRowTexts {
  std::u16string price;
  std::u16string countMark;
  std::u16string countLine;
};

CheckOutRowTexts BuildCheckOutRowTexts(int32_t count, int32_t unitPrice);

}  // namespace qlx
