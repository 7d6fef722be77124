#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/base/IntrusivePtr.h"
#include "game/model/GameContainer.h"

namespace qlx {

class PlayerTag;
class Stuff;

// The item on the mouse: it stays in its container until it is put down; only its cell is hidden.
struct TradeHold {
  IntrusivePtr<Stuff> item;
  int32_t grid = -1;
  int32_t cell = -1;
};

// What the screen must do after a step of the model.
struct TradeStep {
  bool picked = false;    // an item now hangs on the mouse: hide its cell, show its icon
  bool released = false;  // the mouse holds nothing any more: remove the icon
  std::array<bool, 3> rebuild{};
  bool sendProposal = false;
  std::optional<int64_t> droppedId;  // request 306 and the drop sound
};

// One row of the state table: status text, own grids, and the three deal buttons.
struct TradeStateLook {
  std::u16string_view info;
  bool ownEnabled = false;
  bool tradeVisible = false;
  bool agreeVisible = false;
  bool disagreeVisible = false;
};

// The capacity check as shown: the text key for "errorinfo" ("" for none), its integer argument, and
// whether "tradebutton" is enabled (only decided in state 0).
struct TradeContainerError {
  bool decided = false;
  bool tradeEnabled = false;
  int32_t result = 0;
  int32_t excess = 0;
  std::u16string_view text;
};

// The proposal delay of one frame: expired means the delay ended now and the capacity check runs again;
// otherwise caption is what "delay" shows while a delay runs.
struct TradeDelay {
  bool running = false;
  bool expired = false;
  std::u16string caption;
};

// The exchange as data: container 0 the own items, 1 the own offer, 2 the partner's offer; the item on the
// mouse, the state 0..3, the partner's last proposal and the proposal time. Moves change the containers in
// place and answer what the screen must redraw and send.
class TradeModel {
 public:
  static constexpr int32_t kGrids = 3;
  static constexpr int32_t kDelayMs = 3000;
  static constexpr uint32_t kFullCountColor = 0xFFFF7711;
  static constexpr uint32_t kCountColor = 0xFFFFFFFF;
  using MarketTest = std::function<bool(int64_t)>;

  // Capacity of all three containers; the market test names the items offered on the market.
  TradeModel(int16_t capacity, MarketTest onMarket, std::string partnerNick = std::string());

  const IntrusivePtr<GameContainer>& GetContainer(int32_t grid) const;
  int16_t GetCapacity() const { return capacity_; }
  const TradeHold& GetHold() const { return hold_; }
  bool IsHolding() const { return hold_.item != nullptr; }
  bool IsOnMarket(int64_t id) const { return onMarket_ && onMarket_(id); }

  // A press (or a release elsewhere) on a cell of grid 0 or 1: takes or puts the item.
  TradeStep PickOrPlace(int32_t grid, int32_t cell);
  // The right click: with nothing held, the cell's item goes to the end of the other own grid, room or not.
  TradeStep QuickMove(int32_t grid, int32_t cell);
  // Moves the first movable item of grid 0 or 1 to the other while it has room; market items stay.
  TradeStep MoveAll(int32_t source);
  // Removes the held item (not a market item) from its container.
  TradeStep Drop();
  // Lets go of the held item; its source grid is rebuilt so that its cell shows again.
  TradeStep CancelHold();
  // Sorts one container; the held item stays held.
  TradeStep Sort(int32_t grid);
  // Container 0 becomes a copy of the given one (with the trade's capacity), the own offer is emptied.
  TradeStep SetOwnContainer(const GameContainer& container);

  // -1 before the partner's first proposal, 1 when the own storage cannot take the partner's offer, 2 when
  // the partner cannot take the own offer, else 0; excess is the number of items too many.
  int32_t CheckContainerSizes(int32_t& excess) const;
  TradeContainerError ContainerError() const;
  // The proposal delay at now (game-timer ms); an expired delay sets the proposal time to 0.
  TradeDelay RunDelay(int64_t now);
  // The deal may be offered: state 0, everything fits, an own offer, no delay running.
  bool CanDeal() const;
  // 308 (agree) only in state 3; 309 in states 2 and 3.
  bool CanAnswer(bool agree) const;

  static TradeStateLook StateLook(int32_t state);
  int32_t GetState() const { return state_; }
  // Only 0..3; anything else is logged and changes nothing.
  bool SetState(int32_t state);

  // The wrapping sum of the ids of the own and the partner's offer.
  int64_t DealSum() const;
  // Whether a received proposal may be applied: the partner's nick, non-zero distinct ids, none of them
  // in the own containers. Logs the refusal.
  bool ValidateProposal(const PlayerTag& tag, const GameContainer& offer) const;
  // Validates, then stores the partner, the free places and a copy of the offer, sets the proposal time
  // and state 0. False when refused (nothing changed).
  bool ApplyProposal(const IntrusivePtr<PlayerTag>& tag, const GameContainer& offer, int32_t freePlaces,
                     int64_t now);
  // A time of 0 means none: a proposal at timer 0 counts as 1 ms.
  void SetProposalTime(int64_t now) { proposalTime_ = now == 0 ? 1 : now; }
  int64_t GetProposalTime() const { return proposalTime_; }
  const IntrusivePtr<PlayerTag>& GetPartnerTag() const { return partnerTag_; }
  int32_t GetPartnerFreePlaces() const { return partnerFree_; }
  const std::string& GetPartnerNick() const { return partnerNick_; }

  // The count, "/" and the capacity of a grid, and its colour.
  std::u16string CountText(int32_t grid) const;
  uint32_t CountColor(int32_t grid) const;

 private:
  static bool OwnGrid(int32_t grid) { return grid == 0 || grid == 1; }
  IntrusivePtr<Stuff> Movable(int32_t grid, int32_t cell) const;
  TradeStep Place(int32_t grid, int32_t cell);

  int16_t capacity_;
  MarketTest onMarket_;
  std::string partnerNick_;
  std::array<IntrusivePtr<GameContainer>, kGrids> containers_;
  TradeHold hold_;
  int32_t state_ = 0;
  int32_t partnerFree_ = 0;
  IntrusivePtr<PlayerTag> partnerTag_;
  int64_t proposalTime_ = 0;
};

}  // namespace qlx
