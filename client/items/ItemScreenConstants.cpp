/*
 * Looks up marks, trade states, gamble results and light points by index, sending them all through
 * one bounds check.
 */
#include "client/items/ItemScreenConstants.h"

#include <cstddef>

namespace qlx {

namespace {

template <typename Table>
typename Table::value_type ItemScreenEntry(const Table& table, int32_t index) {
  // Outside the table the element type's default is returned: light index 24 gives the last point
  // (169, -150), index 25 or -1 gives (0, 0).
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return {};
  return table[static_cast<size_t>(index)];
}

}  // namespace

std::string_view ShopItemMarkNode(int32_t mark) { return ItemScreenEntry(ShopItemMarkNodes, mark); }

std::u16string_view ShopItemMarkHint(int32_t mark) { return ItemScreenEntry(ShopItemMarkHints, mark); }

std::u16string_view TradeStateText(int32_t state) { return ItemScreenEntry(TradeStateTexts, state); }

std::string_view SlotMachineResultSound(int32_t result) {
  return ItemScreenEntry(SlotMachineResultSounds, result);
}

SlotMachinePoint SlotMachineLight(int32_t index) { return ItemScreenEntry(SlotMachineLightPath, index); }

}  // namespace qlx
