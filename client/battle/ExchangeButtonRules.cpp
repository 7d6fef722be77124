/*
 * Picks the units beside the selected one that can swap items with it. The list is walked once and
 * stops when the slots are full, so with more than three candidates the list order decides.
 */
#include "client/battle/ExchangeButtonRules.h"

#include <cstdlib>

#include "game/battle/GameUnit.h"
#include "game/model/GameContainer.h"

namespace qlx {

namespace {

int32_t ExchangeItemCount(const GameUnit& unit) {
  const IntrusivePtr<GameContainer>& container = unit.GetContainer();
  // A unit without a container counts as empty rather than being left out.
  return container ? container->GetCount() : 0;
}

}  // namespace

std::vector<IntrusivePtr<GameUnit>> CollectExchangePartners(const GameUnit& selected,
                                                            const std::vector<IntrusivePtr<GameUnit>>& units,
                                                            int64_t walkingUnitId) {
  std::vector<IntrusivePtr<GameUnit>> partners;
  const int64_t selectedId = selected.GetUnitId();
  if (walkingUnitId != 0 && walkingUnitId == selectedId) return partners;
  const CellPoint at = selected.GetCell();
  const int32_t selectedItems = ExchangeItemCount(selected);
  for (const IntrusivePtr<GameUnit>& unit : units) {
    if (static_cast<int32_t>(partners.size()) >= kExchangeButtonSlots) break;
    if (!unit || unit->GetUnitId() == selectedId || !unit->GetVisual()) continue;
    const CellPoint cell = unit->GetCell();
    // Diagonal neighbours and a unit on the same cell both pass.
    if (std::abs(int32_t(cell.x) - int32_t(at.x)) > 1 || std::abs(int32_t(cell.y) - int32_t(at.y)) > 1)
      continue;
    if (walkingUnitId != 0 && unit->GetUnitId() == walkingUnitId) continue;
    // One side with items is enough: an empty selected unit can still take from a full neighbour.
    if (selectedItems == 0 && ExchangeItemCount(*unit) == 0) continue;
    partners.push_back(unit);
  }
  return partners;
}

}  // namespace qlx
