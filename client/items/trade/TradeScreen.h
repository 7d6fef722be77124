#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/items/trade/TradeModel.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/base/Vector2.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GameContainer;
class GUIComponent;
class GUIEditBox;
class GUIGrid;
class GUITab;
class PlayerTag;
class SceneNode;
class Stuff;

// The full screen on which the player trades storage items with a partner: the own items, the own offer
// and the partner's offer in three grids, a private chat with the partner and the buttons that close the
// deal. It shows the model and sends the requests; the server decides the exchange.
class TradeScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "TradeScreen";
  static constexpr const char* kLayout = "/-gui/tradescreen.xml";
  static constexpr int32_t kStorageSizeAbility = 2;

  explicit TradeScreen(const std::string& partnerNick, const std::string& layout = kLayout);
  // Removes the drag icon and detaches the chat panel when it is still this screen's.
  ~TradeScreen() override;

  // Forgets the pressed cell and what the last frame saw.
  static void ResetStateForTest();

  // The first call resumes the game client's dispatching; then the queued chat messages are filed.
  void Update() override;
  // The help popup once per nick, the mouse, the Return key and the proposal delay.
  void ProcessInput() override;

  void BuildGrid(int32_t grid);
  void PickOrPlace(int32_t grid, int32_t cell);
  void QuickMove(int32_t grid, int32_t cell);
  void MoveAll(int32_t source);
  void DropItem();
  void CancelHold();
  void SetHeldIcon(const IntrusivePtr<Stuff>& item);
  void SendChat();

  void SetState(int32_t state);
  void ShowContainerError();
  int32_t CheckContainerSizes(int32_t& excess) const { return model_.CheckContainerSizes(excess); }
  void SendProposal();
  // Always true: the screen takes every container the server names as the player's.
  bool SetOwnContainer(const GameContainer& container);
  void OnOpponentProposal(const IntrusivePtr<PlayerTag>& tag, const GameContainer& offer, int32_t freePlaces);

  static void OnGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnMoveAllButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDropButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDropQueryYes(const IntrusivePtr<GUIScreen>& screen);
  static void OnAgreeButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnDealButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnLeaveButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSayButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);

  const TradeModel& GetModel() const { return model_; }
  int32_t GetState() const { return model_.GetState(); }
  const IntrusivePtr<GUIGrid>& GetGrid(int32_t grid) const;
  const IntrusivePtr<SceneNode>& GetHeldIcon() const { return heldIcon_; }
  const std::string& GetPartnerNick() const { return partnerNick_; }

 private:
  // The components the screen changes, found once at load.
  struct Parts {
    IntrusivePtr<GUIComponent> info;
    IntrusivePtr<GUIComponent> errorInfo;
    IntrusivePtr<GUIComponent> opponentPropose;
    IntrusivePtr<GUIComponent> dropButton;
    IntrusivePtr<GUIComponent> agreeButton;
    IntrusivePtr<GUIComponent> disagreeButton;
    IntrusivePtr<GUIComponent> tradeButton;
    IntrusivePtr<GUIComponent> delay;
    IntrusivePtr<GUIComponent> sayButton;
    IntrusivePtr<GUIComponent> frame1;
    IntrusivePtr<GUIComponent> frame2;
  };

  static TradeScreen* ScreenOf(GUIScreen* screen);
  void FindParts();
  void AttachChat();
  void Apply(const TradeStep& step, int32_t grid, int32_t cell);
  void MoveHeldIcon();
  void RunProposalDelay();

  std::string partnerNick_;
  TradeModel model_;
  Parts parts_;
  std::array<IntrusivePtr<GUIGrid>, TradeModel::kGrids> grids_;
  std::array<IntrusivePtr<GUIComponent>, TradeModel::kGrids> counters_;
  IntrusivePtr<GUITab> chatTabs_;
  IntrusivePtr<GUIEditBox> messageList_;
  IntrusivePtr<GUIEditBox> inputBox_;
  int16_t playerLevel_ = 0;
  bool firstFrameDone_ = false;
  Vector2i mouse_{0, 0};
  IntrusivePtr<SceneNode> heldIcon_;
};

}  // namespace qlx
