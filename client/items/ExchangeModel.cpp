/*
 * Carries out moves of items between two containers and produces the weight and count captions for
 * them. A first press only records the item, its side and its cell in the carry, and the
 * containers change at the second press, which puts the item down or swaps it. The carry therefore
 * goes stale when the containers change by another route, so replacing the sides, moving
 * everything, sorting and packing drop it first, while the quick move refuses to run during a
 * carry.
 */
#include "client/items/ExchangeModel.h"

#include <utility>

#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "game/model/GameContainer.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

// GetContainer returns a reference, so its null answer for a bad side needs an object that
// outlives the call.
const IntrusivePtr<GameContainer> kNoExchangeContainer;

}  // namespace

void ExchangeModel::SetSides(IntrusivePtr<GameContainer> left, IntrusivePtr<GameContainer> right,
                             int32_t leftLimit, int32_t rightLimit) {
  // The carry names its source by side number, which would point into a different container after
  // the replacement.
  DropCarry();
  containers_ = {std::move(left), std::move(right)};
  limits_ = {leftLimit, rightLimit};
}

const IntrusivePtr<GameContainer>& ExchangeModel::GetContainer(int32_t side) const {
  return ValidSide(side) ? containers_[static_cast<size_t>(side)] : kNoExchangeContainer;
}

int32_t ExchangeModel::GetWeightLimit(int32_t side) const {
  return ValidSide(side) ? limits_[static_cast<size_t>(side)] : 0;
}

ExchangeStep ExchangeModel::Press(int32_t side, int32_t cell) {
  const IntrusivePtr<GameContainer>& target = GetContainer(side);
  if (!target) {
    LogLine(LogLevel::Warning) << "ExchangeModel::Press: no container on side " << side;
    return ExchangeStep::kNothing;
  }
  if (!IsCarrying()) {
    IntrusivePtr<Stuff> item = target->GetAt(cell);
    if (!item) return ExchangeStep::kNothing;
    carry_ = ExchangeCarry{std::move(item), side, cell};
    return ExchangeStep::kPicked;
  }
  // The item's own side needs no room check, because PutDown takes the item out before adding it
  // back, so even a full container can take it.
  if (side == carry_.side || target->HasRoomFor(1)) return PutDown(side, cell);
  return SwapOnFullSide(side, cell);
}

ExchangeStep ExchangeModel::PutDown(int32_t side, int32_t cell) {
  const IntrusivePtr<GameContainer>& source = GetContainer(carry_.side);
  // Taken before DropCarry, which clears carry_ and with it the item and the source side.
  IntrusivePtr<Stuff> item = carry_.item;
  DropCarry();
  // Removal comes first and decides the move: an item that has already left its container is not
  // added anywhere, so it cannot end up in two places.
  if (!source || !source->RemoveItem(item.get())) {
    LogLine(LogLevel::Warning) << "ExchangeModel::PutDown: item " << item->id << " is no longer on its side";
    return ExchangeStep::kLost;
  }
  GetContainer(side)->Add(std::move(item), cell);
  return ExchangeStep::kMoved;
}

ExchangeStep ExchangeModel::SwapOnFullSide(int32_t side, int32_t cell) {
  const IntrusivePtr<GameContainer>& target = GetContainer(side);
  IntrusivePtr<Stuff> other = target->GetAt(cell);
  if (!other) return ExchangeStep::kKept;
  const IntrusivePtr<GameContainer>& source = GetContainer(carry_.side);
  // A full copy, because the index is still needed after DropCarry as the place for the other
  // item.
  const ExchangeCarry carried = carry_;
  DropCarry();
  if (!source || !source->RemoveItem(carried.item.get())) {
    LogLine(LogLevel::Warning) << "ExchangeModel::SwapOnFullSide: item " << carried.item->id
                               << " is no longer on its side";
    return ExchangeStep::kLost;
  }
  // The full side must give up its item before it takes the carried one. Carrying from side 0
  // index 2 and pressing side 1 cell 5 puts the carried item at 5 and sends the other to side 0 at
  // 2.
  target->RemoveItem(other.get());
  target->Add(carried.item, cell);
  source->Add(std::move(other), carried.index);
  return ExchangeStep::kSwapped;
}

bool ExchangeModel::QuickMove(int32_t side, int32_t cell) {
  if (IsCarrying() || !ValidSide(side)) return false;
  const IntrusivePtr<GameContainer>& source = GetContainer(side);
  const IntrusivePtr<GameContainer>& target = GetContainer(1 - side);
  if (!source || !target) return false;
  IntrusivePtr<Stuff> item = source->GetAt(cell);
  if (!item || !target->HasRoomFor(1)) return false;
  source->RemoveItem(item.get());
  target->Add(std::move(item), cell);
  return true;
}

void ExchangeModel::MoveAll(int32_t side) {
  DropCarry();
  if (!ValidSide(side)) return;
  const IntrusivePtr<GameContainer>& source = GetContainer(side);
  const IntrusivePtr<GameContainer>& target = GetContainer(1 - side);
  if (!source || !target) return;
  // Index 0 is read anew each round because the removal brings the next item to the front. With
  // three items and room for two, the first two move and the third stays.
  while (source->GetCount() > 0 && target->HasRoomFor(1)) {
    IntrusivePtr<Stuff> item = source->GetAt(0);
    target->Add(item);
    if (!source->RemoveItem(item.get())) break;
  }
}

void ExchangeModel::Sort(int32_t side) {
  // Sorting can change positions, which would leave the carry's index pointing at another cell.
  DropCarry();
  if (const IntrusivePtr<GameContainer>& container = GetContainer(side)) container->Sort();
}

void ExchangeModel::Pack(int32_t side) {
  DropCarry();
  if (const IntrusivePtr<GameContainer>& container = GetContainer(side)) container->CollectStacks(0, nullptr);
}

bool ExchangeModel::IsOverweight(int32_t side) const {
  const IntrusivePtr<GameContainer>& container = GetContainer(side);
  const int32_t limit = GetWeightLimit(side);
  // A weight equal to the limit still passes: with limit 40, 40 is fine and 41 is overweight.
  return container && limit != 0 && container->GetTotalWeight() > limit;
}

std::u16string ExchangeModel::WeightText(int32_t side) const {
  const IntrusivePtr<GameContainer>& container = GetContainer(side);
  const int32_t weight = container ? container->GetTotalWeight() : 0;
  const int32_t limit = GetWeightLimit(side);
  // Weight 30 with limit 40 reads "30/40", with limit 0 just "30"; a missing container counts as
  // weight 0.
  std::string text = Int64ToString(weight);
  if (limit != 0) text += "/" + Int64ToString(limit);
  return WidenString(text);
}

std::u16string ExchangeModel::CountText(int32_t side) const {
  const IntrusivePtr<GameContainer>& container = GetContainer(side);
  if (!container) return u"0/0";
  return WidenString(Int64ToString(container->GetCount()) + "/" + Int64ToString(container->capacity));
}

uint32_t ExchangeModel::CountColor(int32_t side) const {
  const IntrusivePtr<GameContainer>& container = GetContainer(side);
  if (!container) return kCountColor;
  // Also covers a container holding more than its capacity, such as 21 of 20.
  return container->capacity <= container->GetCount() ? kFullCountColor : kCountColor;
}

}  // namespace qlx
