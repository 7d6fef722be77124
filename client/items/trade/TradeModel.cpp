/*
 * Keeps the trade's three containers and rules free of widgets: each move changes the containers
 * and returns a TradeStep that tells the caller what to redraw and send. A held item remains in
 * its container, so Place and Drop are the steps that really take it out, and both handle the case
 * that it is no longer there. The proposal time links the rest: while it is not 0 the deal stays
 * disabled, and RunDelay must be called regularly to clear it.
 */
#include "client/items/trade/TradeModel.h"

#include <unordered_set>
#include <utility>

#include "client/items/ItemScreenConstants.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextHelpers.h"
#include "game/model/PlayerTag.h"
#include "game/model/Stuff.h"

namespace qlx {

namespace {

// GetContainer returns a reference, so a bad index needs a null pointer that outlives the call.
const IntrusivePtr<GameContainer> kNoTradeContainer;

// Half a second more than the delay rounds the countdown to the nearest second: 0 to 500 ms
// elapsed show 3, 501 to 1500 show 2, 1501 to 2500 show 1, and the rest shows 0.
constexpr int64_t kTradeDelayRound = 3500;

// The partner's grid is left out because own moves do not touch container 2.
TradeStep RebuildOwnGrids(bool sendProposal) {
  TradeStep step;
  step.rebuild = {true, true, false};
  step.sendProposal = sendProposal;
  return step;
}

}  // namespace

// All three containers exist from the start, so the other methods use them without a null test.
TradeModel::TradeModel(int16_t capacity, MarketTest onMarket, std::string partnerNick)
    : capacity_(capacity), onMarket_(std::move(onMarket)), partnerNick_(std::move(partnerNick)) {
  for (IntrusivePtr<GameContainer>& container : containers_)
    container = MakeIntrusive<GameContainer>(0, capacity);
}

const IntrusivePtr<GameContainer>& TradeModel::GetContainer(int32_t grid) const {
  return grid >= 0 && grid < kGrids ? containers_[static_cast<size_t>(grid)] : kNoTradeContainer;
}

// Null covers the partner's grid, an empty cell and a market item alike; callers treat each as
// nothing to move.
IntrusivePtr<Stuff> TradeModel::Movable(int32_t grid, int32_t cell) const {
  if (!OwnGrid(grid)) return nullptr;
  IntrusivePtr<Stuff> item = containers_[static_cast<size_t>(grid)]->GetAt(cell);
  if (!item || IsOnMarket(item->id)) return nullptr;
  return item;
}

TradeStep TradeModel::PickOrPlace(int32_t grid, int32_t cell) {
  if (!OwnGrid(grid)) return {};
  // This comes before the Movable test, so a held item may also be put down on a market item's
  // cell.
  if (IsHolding()) return Place(grid, cell);
  IntrusivePtr<Stuff> item = Movable(grid, cell);
  if (!item) return {};
  hold_ = TradeHold{std::move(item), grid, cell};
  TradeStep step;
  step.picked = true;
  return step;
}

TradeStep TradeModel::Place(int32_t grid, int32_t cell) {
  const IntrusivePtr<GameContainer>& target = containers_[static_cast<size_t>(grid)];
  // Room matters only when the item changes containers, since within one grid its removal frees
  // the place. Without room the item stays held.
  if (grid != hold_.grid && !target->HasRoomFor(1)) return {};
  // Clearing the hold before the removal means that nothing is held on the failure path either.
  const TradeHold held = std::exchange(hold_, TradeHold{});
  const IntrusivePtr<GameContainer>& source = containers_[static_cast<size_t>(held.grid)];
  if (!source->RemoveItem(held.item.get())) {
    LogLine(LogLevel::Warning) << "TradeModel::Place: item " << held.item->id << " left its container";
    TradeStep lost = RebuildOwnGrids(false);
    lost.released = true;
    return lost;
  }
  // The cell is compared with the count after the removal. With 5 items, moving the one in cell 1
  // to cell 4 leaves 4, so it is appended and ends up last.
  if (cell <= 0) {
    target->Add(held.item, 0);
  } else if (cell >= target->GetCount()) {
    target->Add(held.item);
  } else {
    target->Add(held.item, cell);
  }
  TradeStep step = RebuildOwnGrids(true);
  step.released = true;
  return step;
}

TradeStep TradeModel::QuickMove(int32_t grid, int32_t cell) {
  if (IsHolding()) return {};
  IntrusivePtr<Stuff> item = Movable(grid, cell);
  if (!item) return {};
  containers_[static_cast<size_t>(grid)]->RemoveItem(item.get());
  // Movable has limited grid to 0 or 1, so 1 - grid is the other own container.
  containers_[static_cast<size_t>(1 - grid)]->Add(std::move(item));
  return RebuildOwnGrids(true);
}

TradeStep TradeModel::MoveAll(int32_t source) {
  if (!OwnGrid(source)) return {};
  const IntrusivePtr<GameContainer>& from = containers_[static_cast<size_t>(source)];
  const IntrusivePtr<GameContainer>& to = containers_[static_cast<size_t>(1 - source)];
  // The held item still lies in its container and may be moved below, so the hold has to end
  // first.
  TradeStep step = CancelHold();
  while (to->HasRoomFor(1)) {
    IntrusivePtr<Stuff> next;
    // The search restarts at the front on each round because RemoveItem changes the list. With
    // items A, market item M and B and two free places, A and B move and M stays.
    for (const IntrusivePtr<Stuff>& item : from->GetItems()) {
      if (item && !IsOnMarket(item->id)) {
        next = item;
        break;
      }
    }
    // A failed removal must end the loop, or the same item would be found again forever.
    if (!next || !from->RemoveItem(next.get())) break;
    to->Add(std::move(next));
  }
  const TradeStep moved = RebuildOwnGrids(true);
  // Only the rebuild flags are replaced; released from CancelHold must survive so that the icon
  // goes.
  step.rebuild = moved.rebuild;
  step.sendProposal = true;
  return step;
}

TradeStep TradeModel::Drop() {
  // The market is asked again because the item may have been offered there since it was picked up;
  // it then stays held.
  if (!IsHolding() || IsOnMarket(hold_.item->id)) return {};
  const TradeHold held = std::exchange(hold_, TradeHold{});
  TradeStep step;
  step.released = true;
  // Set before the removal is tried, so the source grid is redrawn on either outcome. A failed
  // removal leaves droppedId empty, and no drop is sent.
  step.rebuild[static_cast<size_t>(held.grid)] = true;
  if (!containers_[static_cast<size_t>(held.grid)]->RemoveItem(held.item.get())) {
    LogLine(LogLevel::Warning) << "TradeModel::Drop: item " << held.item->id << " left its container";
    return step;
  }
  step.droppedId = held.item->id;
  step.sendProposal = true;
  return step;
}

TradeStep TradeModel::CancelHold() {
  if (!IsHolding()) return {};
  const int32_t grid = std::exchange(hold_, TradeHold{}).grid;
  TradeStep step;
  step.released = true;
  step.rebuild[static_cast<size_t>(grid)] = true;
  return step;
}

TradeStep TradeModel::Sort(int32_t grid) {
  const IntrusivePtr<GameContainer>& container = GetContainer(grid);
  // This null test also keeps a bad index away from step.rebuild.
  if (!container) return {};
  container->Sort();
  TradeStep step;
  step.rebuild[static_cast<size_t>(grid)] = true;
  return step;
}

TradeStep TradeModel::SetOwnContainer(const GameContainer& container) {
  // The hold refers to an item of the container about to be replaced, so it ends first.
  TradeStep step = CancelHold();
  containers_[0] = MakeIntrusive<GameContainer>(container);
  containers_[0]->capacity = capacity_;
  containers_[1]->Clear();
  step.rebuild[0] = true;
  step.rebuild[1] = true;
  return step;
}

int32_t TradeModel::CheckContainerSizes(int32_t& excess) const {
  excess = 0;
  if (!partnerTag_) return -1;
  // Offered items have already left container 0, so its count is what remains after giving them.
  // With 48 left, a capacity of 50 and 5 coming in, the excess is 3.
  const int32_t own = containers_[0]->GetCount();
  const int32_t offer = containers_[1]->GetCount();
  const int32_t partnerOffer = containers_[2]->GetCount();
  excess = own - capacity_ + partnerOffer;
  if (excess > 0) return 1;
  // The partner's own offered items count as freed places: 6 offered against 2 free and 3 given
  // away leaves 1 too many.
  excess = offer - partnerFree_ - partnerOffer;
  if (excess > 0) return 2;
  // The difference may be negative here, while callers expect 0 when everything fits.
  excess = 0;
  return 0;
}

TradeContainerError TradeModel::ContainerError() const {
  TradeContainerError error;
  if (state_ != 0) return error;
  error.decided = true;
  error.result = CheckContainerSizes(error.excess);
  error.tradeEnabled = error.result == 0 && containers_[1]->GetCount() > 0 && proposalTime_ == 0;
  switch (error.result) {
    case -1:
      error.text = TradeStateText(1);
      break;
    case 1:
      error.text = u"$hierarchy.Screen.Trade.MsgErrOwnContainerSmall";
      break;
    case 2:
      error.text = u"$hierarchy.Screen.Trade.MsgErrPartnerContainerSmall";
      break;
    default:
      break;
  }
  return error;
}

TradeDelay TradeModel::RunDelay(int64_t now) {
  TradeDelay delay;
  if (proposalTime_ == 0) return delay;
  delay.running = true;
  // A timer value before the proposal counts as no time elapsed, not as a negative span.
  const int64_t elapsed = now > proposalTime_ ? now - proposalTime_ : 0;
  if (elapsed >= kDelayMs) {
    // Zeroing the time makes expiry show up in one call only; the next one reports no running
    // delay.
    proposalTime_ = 0;
    delay.expired = true;
    return delay;
  }
  // With an empty own offer the delay still runs but has no caption.
  if (containers_[1]->GetCount() > 0)
    delay.caption = WidenString(Int64ToString((kTradeDelayRound - elapsed) / 1000));
  return delay;
}

bool TradeModel::CanDeal() const {
  const TradeContainerError error = ContainerError();
  return error.decided && error.tradeEnabled;
}

bool TradeModel::CanAnswer(bool agree) const { return agree ? state_ == 3 : state_ == 2 || state_ == 3; }

TradeStateLook TradeModel::StateLook(int32_t state) {
  switch (state) {
    case 0:
      return {TradeStateText(0), true, true, false, false};
    case 2:
      return {TradeStateText(2), false, false, false, true};
    case 3:
      return {TradeStateText(3), false, false, true, true};
    // State 1 lands here: the own grids are locked and no deal button shows.
    default:
      return {TradeStateText(state), false, false, false, false};
  }
}

bool TradeModel::SetState(int32_t state) {
  if (state < 0 || state > 3) {
    LogLine(LogLevel::Warning) << "TradeModel::SetState: no state " << state;
    return false;
  }
  state_ = state;
  return true;
}

int64_t TradeModel::DealSum() const {
  // Unsigned addition wraps on overflow, where signed would be undefined. The order of the items
  // does not matter: own ids 7 and 9 with partner id 4 give 20, as they do with the two offers
  // swapped.
  uint64_t sum = 0;
  for (size_t grid = 1; grid < 3; ++grid) {
    for (const IntrusivePtr<Stuff>& item : containers_[grid]->GetItems()) {
      if (item) sum += static_cast<uint64_t>(item->id);
    }
  }
  return static_cast<int64_t>(sum);
}

bool TradeModel::ValidateProposal(const PlayerTag& tag, const GameContainer& offer) const {
  if (ToLower(tag.nick) != ToLower(partnerNick_)) {
    LogLine(LogLevel::Warning) << "TradeScreen::OnOpponentProposal: proposal from another player";
    return false;
  }
  std::unordered_set<int64_t> own;
  for (size_t grid = 0; grid < 2; ++grid) {
    for (const IntrusivePtr<Stuff>& item : containers_[grid]->GetItems()) {
      if (item) own.insert(item->id);
    }
  }
  std::unordered_set<int64_t> seen;
  for (const IntrusivePtr<Stuff>& item : offer.GetItems()) {
    // An empty entry counts as id 0, so it refuses the whole offer.
    const int64_t id = item ? item->id : 0;
    if (id == 0 || !seen.insert(id).second || own.count(id) != 0) {
      LogLine(LogLevel::Warning) << "TradeScreen::OnOpponentProposal: invalid offer";
      return false;
    }
  }
  return true;
}

bool TradeModel::ApplyProposal(const IntrusivePtr<PlayerTag>& tag, const GameContainer& offer,
                               int32_t freePlaces, int64_t now) {
  // All tests come before the first write, so a refusal leaves the previous proposal intact.
  if (!tag || !ValidateProposal(*tag, offer)) return false;
  SetProposalTime(now);
  partnerFree_ = freePlaces;
  partnerTag_ = tag;
  containers_[2] = MakeIntrusive<GameContainer>(offer);
  containers_[2]->capacity = capacity_;
  // A new offer ends an agreement in progress, since the sum of ids was for the old one.
  state_ = 0;
  return true;
}

std::u16string TradeModel::CountText(int32_t grid) const {
  const IntrusivePtr<GameContainer>& container = GetContainer(grid);
  if (!container) return u"0/0";
  return WidenString(Int64ToString(container->GetCount()) + "/" + Int64ToString(capacity_));
}

uint32_t TradeModel::CountColor(int32_t grid) const {
  const IntrusivePtr<GameContainer>& container = GetContainer(grid);
  // The test includes counts above the capacity, because QuickMove adds without checking for room.
  return container && container->GetCount() >= capacity_ ? kFullCountColor : kCountColor;
}

}  // namespace qlx
