/*
 * Formats a cart row's numbers as rich text: the total for every entry, the two count strings only
 * from two pieces up.
 */
#include "client/items/CheckOutRowTexts.h"

#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "game/model/ModelTables.h"

namespace qlx {

namespace {

std::u16string CheckOutNumber(int64_t value) { return WidenString(Int64ToString(value)); }

}  // namespace

CheckOutRowTexts BuildCheckOutRowTexts(int32_t count, int32_t unitPrice) {
  CheckOutRowTexts texts;
  const std::u16string markup(kAffordablePriceMarkup);
  // The cast makes the product 64-bit: 3 x 1000000000 gives 3000000000, too large for int32_t.
  texts.price = markup + CheckOutNumber(static_cast<int64_t>(count) * unitPrice) + u"#{ec}";
  if (count > 1) {
    texts.countMark = u"x" + CheckOutNumber(count);
    texts.countLine = CheckOutNumber(count) + u" x " + markup + CheckOutNumber(unitPrice);
  }
  return texts;
}

}  // namespace qlx
