/*
 * Shows the trade in three grids and feeds input to the TradeModel, whose answers Apply turns into
 * icons, redraws and requests. Widget events reach static handlers that find their screen through
 * the sender, while ProcessInput follows the mouse, the keys and the proposal delay frame by
 * frame. Moves of own items send the offer and restart the delay; the partner's offers arrive
 * through OnOpponentProposal. SetState drives the deal itself and locks the own grids outside
 * state 0. Widgets missing from the layout are tolerated, so most accesses test for null.
 */
#include "client/items/trade/TradeScreen.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "client/items/HintScreen.h"
#include "client/items/ReleaseItemNode.h"
#include "client/items/WeaponIcon.h"
#include "client/net/GameClient.h"
#include "client/net/chat/IsValidNick.h"
#include "client/net/chat/MessageManager.h"
#include "client/net/chat/MsgChannelData.h"
#include "client/net/chat/SendSay.h"
#include "client/net/requests/TradeRequests.h"
#include "client/settings/UserConfig.h"
#include "engine/core/base/Vector3f.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundPlayer.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/text/FormatText.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/core/window/KeyCodes.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/component/PointerSample.h"
#include "engine/gui/input/InputHistory.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/ShowQuestionPopup.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUITab.h"
#include "engine/gui/widget/GUITabItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/NodeGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/repository/SceneRepository.h"
#include "engine/scene/text/StripMarkup.h"
#include "game/model/AbilityStorage.h"
#include "game/model/GameContainer.h"
#include "game/model/ModelTables.h"
#include "game/model/Player.h"
#include "game/model/PlayerTag.h"
#include "game/model/Stuff.h"
#include "game/model/StuffHint.h"

namespace qlx {

namespace {

constexpr float kTradeCellWidth = 130.0f;
constexpr float kTradeCellHeight = 65.0f;
// The order is that of the model's container numbers: frame1 shows container 0.
constexpr const char* kTradeGridFrames[TradeModel::kGrids] = {"frame1", "frame2", "frame3"};
constexpr int32_t kTradeIconMode = 1;
constexpr int32_t kTradeHeldLayer = 15;
constexpr uint32_t kTradeMarketTint = 0x88FFFFFF;
constexpr float kTradeChatMargin = 400.0f;
constexpr size_t kTradeHelpFlag = 2;  // "screen_description_trade"
constexpr char kTradeDropSound[] = "/sound/stuffdropped.ogg";
constexpr char kTradeAskedSound[] = "/sound/lookedenemy.ogg";

// The process-wide state of the screen: the pressed cell of the current left press and what the input
// pass saw last.
struct TradeInputState {
  // -1 means that no press is open and matches no grid, so a release then counts as one elsewhere.
  int32_t pressedGrid = -1;
  int32_t pressedCell = -1;
  // The previous right button and key are kept to tell a change from a button or key that stays
  // down.
  bool lastRight = false;
  int32_t lastKey = 0;
  Vector2i lastMouse{0, 0};
};

TradeInputState& TradeInput() {
  static TradeInputState state;
  return state;
}

// Setting the proposal time and measuring the delay both use this clock; mixing in another timer
// would break the elapsed time.
int64_t TradeNow() { return static_cast<int64_t>(Core::Instance().GetGameTimer()->GetTime()); }

int16_t TradeCapacity() {
  const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer();
  // Without a player, a default AbilityStorage supplies the value.
  const int32_t value = player ? player->abilities.GetValue(TradeScreen::kStorageSizeAbility)
                               : AbilityStorage().GetValue(TradeScreen::kStorageSizeAbility);
  // Clamping comes before the narrowing: 40000 becomes 32767, where a plain cast would turn it
  // negative.
  return static_cast<int16_t>(std::clamp<int32_t>(value, 0, std::numeric_limits<int16_t>::max()));
}

bool TradeOnMarket(int64_t id) { return GameClient::Instance().IsOnMarket(id); }

// Null when the layout has no such widget or has one of another type.
template <class T>
IntrusivePtr<T> TradeWidget(const GUIScreen& screen, const char* name) {
  return IntrusivePtr<T>(dynamic_cast<T*>(screen.GetBaseObject(name).get()));
}

void TradeShow(const IntrusivePtr<GUIComponent>& component, bool visible) {
  if (component) component->SetVisible(visible);
}

void TradeEnable(const IntrusivePtr<GUIComponent>& component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}

// Whole cells along a frame's side, at least one.
int32_t TradeCells(int32_t side, float cell) {
  // A side of 400 with cells of 130 gives 3; a side of 100 would give 0 and is raised to 1.
  return std::max(1, static_cast<int32_t>(static_cast<float>(side) / cell));
}

}  // namespace

TradeScreen::TradeScreen(const std::string& partnerNick, const std::string& layout)
    : partnerNick_(partnerNick), model_(TradeCapacity(), &TradeOnMarket, partnerNick) {
  SetName(kName);
  // On failure the grids and parts stay null. Update then sends the cancel, and ProcessInput does
  // nothing more for this screen.
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "TradeScreen::TradeScreen: cannot load " << layout;
    return;
  }
  // Repeated so that the name holds even if Load changed it; the popups and FindScreen look the
  // screen up by it.
  SetName(kName);
  // The level is needed before the first BuildGrid, which passes it to icons and hints.
  if (const IntrusivePtr<Player>& player = GameClient::Instance().GetPlayer()) playerLevel_ = player->level;
  FindParts();
  SetHandler("moveleft", kEventClick, &TradeScreen::OnMoveAllButton);
  // A layout may offer only one direction.
  if (GetRoot()->FindComponent("moveright", true))
    SetHandler("moveright", kEventClick, &TradeScreen::OnMoveAllButton);
  SetHandler("dropbutton", kEventClick, &TradeScreen::OnDropButton);
  SetHandler("agreebutton", kEventClick, &TradeScreen::OnAgreeButton);
  SetHandler("disagreebutton", kEventClick, &TradeScreen::OnAgreeButton);
  SetHandler("tradebutton", kEventClick, &TradeScreen::OnDealButton);
  SetHandler("okbutton", kEventClick, &TradeScreen::OnLeaveButton);
  SetHandler("saybutton", kEventClick, &TradeScreen::OnSayButton);
  for (int32_t g = 0; g < TradeModel::kGrids; ++g) {
    const IntrusivePtr<GUIComponent> frame = GetComponent(kTradeGridFrames[g]);
    if (!frame) continue;
    // The grid fills its frame with whole cells from the frame's top left corner.
    auto grid = MakeIntrusive<GUIGrid>(*frame, TradeCells(frame->GetWidth(), kTradeCellWidth),
                                       TradeCells(frame->GetHeight(), kTradeCellHeight), kTradeCellWidth,
                                       kTradeCellHeight);
    grid->SetName("tradegrid" + std::to_string(g));
    grid->SetViewSize(grid->GetWidth(), grid->GetHeight());
    // Positions refer to centres, so half the size difference lines up the left edges: a frame 400
    // wide holds 3 cells, 390 in all, and x becomes -5.
    grid->SetPosition((grid->GetWidth() - static_cast<float>(frame->GetWidth())) / 2.0f,
                      (grid->GetHeight() - static_cast<float>(frame->GetHeight())) / 2.0f, -10.0f);
    // The grid handlers reach this screen through GetScreen and the container number through the
    // tag, so both must be set.
    grid->SetScreen(this);
    grid->SetTag(g);
    // The partner's grid gets no mouse handlers, so its items can be seen but not moved.
    if (g < 2) {
      grid->SetHandler(kEventMouseLeftPressed, &TradeScreen::OnGridPressed);
      grid->SetHandler(kEventMouseLeftReleased, &TradeScreen::OnGridReleased);
      grid->SetHandler(kEventRightClick, &TradeScreen::OnGridRightClick);
    }
    grids_[static_cast<size_t>(g)] = grid;
  }
  AttachChat();
  if (const IntrusivePtr<GUIComponent> partner = GetComponent("columntitle3")) {
    // Markup is stripped so that a nick cannot change how the title is drawn.
    partner->SetCaptionText(FormatText(Localize(u"$hierarchy.Screen.Trade.column3"),
                                       {StripAllMarkup(WidenString(partnerNick_))}));
  }
  for (int32_t g = 0; g < TradeModel::kGrids; ++g) {
    const std::string number = std::to_string(g + 1);
    // The counter is looked up before BuildGrid, which writes the count into it.
    counters_[static_cast<size_t>(g)] = GetComponent("countvalue" + number);
    SetHandler("sortbutton" + number, kEventClick, &TradeScreen::OnSortButton);
    BuildGrid(g);
  }
  const IntrusivePtr<GameContainer>& storage = GameClient::Instance().GetStorage();
  // Without a storage the trade starts with an empty own container.
  SetOwnContainer(storage ? *storage : GameContainer());
  // Comes last because it sets up the buttons and grids found and built above.
  SetState(0);
}

TradeScreen::~TradeScreen() {
  // The held icon is registered with the node graph separately from the screen's widgets, so it
  // has to be released here.
  ReleaseItemNode(heldIcon_);
  // Peek avoids creating a game client while the program is shutting down.
  GameClient* client = Singleton<GameClient>::Peek();
  if (client == nullptr || !messageList_) return;
  MessageManager& chat = client->GetMessageManager();
  // Detaches only if the chat still writes to this screen's list; another screen may have attached
  // its own panel meanwhile.
  if (chat.GetLog() == messageList_) chat.AttachPanel(nullptr, nullptr, nullptr);
}

void TradeScreen::ResetStateForTest() { TradeInput() = TradeInputState{}; }

TradeScreen* TradeScreen::ScreenOf(GUIScreen* screen) { return dynamic_cast<TradeScreen*>(screen); }

const IntrusivePtr<GUIGrid>& TradeScreen::GetGrid(int32_t grid) const {
  // Numbers out of range are clamped, so 7 gives the partner's grid. The result can be null if its
  // frame is missing.
  return grids_[static_cast<size_t>(std::clamp(grid, 0, TradeModel::kGrids - 1))];
}

void TradeScreen::FindParts() {
  parts_.info = GetComponent("info");
  parts_.errorInfo = GetComponent("errorinfo");
  parts_.opponentPropose = GetComponent("opponentpropose");
  parts_.dropButton = GetComponent("dropbutton");
  parts_.agreeButton = GetComponent("agreebutton");
  parts_.disagreeButton = GetComponent("disagreebutton");
  parts_.tradeButton = GetComponent("tradebutton");
  parts_.delay = GetComponent("delay");
  parts_.sayButton = GetComponent("saybutton");
  parts_.frame1 = GetComponent("frame1");
  parts_.frame2 = GetComponent("frame2");
}

void TradeScreen::AttachChat() {
  inputBox_ = TradeWidget<GUIEditBox>(*this, "inputbox");
  messageList_ = TradeWidget<GUIEditBox>(*this, "messagelist");
  chatTabs_ = TradeWidget<GUITab>(*this, "chattab");
  if (chatTabs_) chatTabs_->SetWidth(ReferenceSize::Width() - kTradeChatMargin);
  MessageManager& chat = GameClient::Instance().GetMessageManager();
  chat.AttachPanel(chatTabs_, messageList_, inputBox_);
  if (const IntrusivePtr<MsgChannelData> location = chat.FindChannel("")) location->UpdateTab(true);
  chat.RefreshTabs();
  // The panel is already attached here, so an invalid nick costs only the private channel and the
  // rest of the chat works.
  if (!IsValidNick(partnerNick_)) {
    LogLine(LogLevel::Warning) << "TradeScreen::AttachChat: no private channel for an invalid nick";
    return;
  }
  // An existing channel with the partner is reused; a new one is created only when none is found.
  IntrusivePtr<MsgChannelData> channel = chat.FindChannel(partnerNick_);
  if (!channel) channel = chat.CreateChannel(partnerNick_, true, false);
  if (!channel) return;
  chat.SetActiveChannel(channel);
  channel->UpdateTab(true);
  // Refreshed a second time because the partner's channel may have been added after the first.
  chat.RefreshTabs();
}

// Fills one grid from its container, in the container's order, because the cell numbers from the
// mouse are used as positions in the model. The counter is updated even when the grid is missing.
void TradeScreen::BuildGrid(int32_t g) {
  if (g < 0 || g >= TradeModel::kGrids) return;
  const IntrusivePtr<GUIGrid>& grid = grids_[static_cast<size_t>(g)];
  const IntrusivePtr<GameContainer>& container = model_.GetContainer(g);
  if (grid) {
    // The scroll position is taken before Clear and set again once the items are back, so a redraw
    // does not jump to the top.
    const float offset = static_cast<float>(grid->GetScrollOffset());
    grid->BeginUpdate();
    grid->Clear();
    for (const IntrusivePtr<Stuff>& item : container->GetItems()) {
      if (!item) continue;
      IntrusivePtr<SceneNode> icon = item->prototype && item->prototype->GetKind() == 1
                                         ? BuildWeaponIcon(item, container.get(), nullptr)
                                         : item->CreateIconNode(nullptr, playerLevel_, kTradeIconMode);
      // Market items are tinted and marked because the model refuses to pick them up.
      if (icon && model_.IsOnMarket(item->id)) {
        icon->SetColor(kTradeMarketTint);
        if (IntrusivePtr<SceneNode> marker =
                SceneRepository::Instance().CreateNode(std::string(EmptySlotNodeFiles[4]), 0)) {
          marker->SetPosition(Vector3f(0.0f, 0.0f, -2.0f), true);
          icon->AddChild(marker);
        }
      }
      const std::u16string hint =
          BuildStuffHint(*item, nullptr, nullptr, playerLevel_, container.get(), false, false);
      grid->AddItem(MakeIntrusive<GUIGridItem>(icon, hint, item->id));
    }
    grid->SetScrollOffset(offset);
    grid->EndUpdate();
  }
  if (const IntrusivePtr<GUIComponent>& counter = counters_[static_cast<size_t>(g)]) {
    counter->SetCaptionText(model_.CountText(g));
    counter->SetCaptionColor(model_.CountColor(g), true);
  }
  // The counts may have changed, so the capacity check is shown anew.
  ShowContainerError();
}

// Carries out a step of the model in a fixed order: icon, drop request, redraws, then the offer.
// The grid and cell are read only for a picked item, so callers that cannot pick pass -1.
void TradeScreen::Apply(const TradeStep& step, int32_t grid, int32_t cell) {
  if (step.picked) {
    // Only the shown cell goes; the model still has the item, so the next BuildGrid of this grid
    // brings it back.
    if (const IntrusivePtr<GUIGrid>& shown = grids_[static_cast<size_t>(grid)]) shown->RemoveItem(cell);
    SetHeldIcon(model_.GetHold().item);
  }
  if (step.released) SetHeldIcon(nullptr);
  if (step.droppedId) {
    SendTradePut(*step.droppedId);
    SoundPlayerRegistry::Get().play(kTradeDropSound);
  }
  for (int32_t g = 0; g < TradeModel::kGrids; ++g) {
    if (step.rebuild[static_cast<size_t>(g)]) BuildGrid(g);
  }
  // Must follow the redraws: BuildGrid shows the check without the new delay, and SendProposal
  // shows it again with the delay running.
  if (step.sendProposal) SendProposal();
}

void TradeScreen::PickOrPlace(int32_t grid, int32_t cell) {
  Apply(model_.PickOrPlace(grid, cell), grid, cell);
}

void TradeScreen::QuickMove(int32_t grid, int32_t cell) { Apply(model_.QuickMove(grid, cell), grid, cell); }

void TradeScreen::MoveAll(int32_t source) { Apply(model_.MoveAll(source), source, -1); }

void TradeScreen::DropItem() { Apply(model_.Drop(), -1, -1); }

void TradeScreen::CancelHold() { Apply(model_.CancelHold(), -1, -1); }

void TradeScreen::SetHeldIcon(const IntrusivePtr<Stuff>& item) {
  // The old icon goes first, so at most one item hangs on the mouse, and null simply clears it.
  ReleaseItemNode(heldIcon_);
  if (item) {
    heldIcon_ = item->CreateIconNode(nullptr, playerLevel_, 0);
    if (heldIcon_) {
      heldIcon_->SetLayer(kTradeHeldLayer, true);
      // Placed at the last known mouse position, since MoveHeldIcon runs only when the mouse
      // moves.
      heldIcon_->SetPosition(Vector3f(static_cast<float>(mouse_.x), static_cast<float>(mouse_.y), 0.0f),
                             true);
      NodeGraphRegistry::Get().Register(heldIcon_.get(), true, true);
    }
  }
  // Follows the item and not the icon, so an item whose icon could not be made can still be
  // dropped.
  TradeEnable(parts_.dropButton, item != nullptr);
}

void TradeScreen::SendChat() {
  if (!inputBox_) return;
  const std::u16string line = inputBox_->GetText(false, true);
  std::string key;
  std::u16string text;
  MessageManager::ParseInput(line, key, text, true);
  bool answeredLocally = false;
  // A refused line stays in the box, so the player can correct it.
  if (!SendSay(key, text, answeredLocally, true)) return;
  // Lines answered locally are left out of the input history.
  if (!answeredLocally) InputHistory::Instance().Add(line);
  inputBox_->SetText(u"");
}

void TradeScreen::SetState(int32_t state) {
  // An invalid state leaves the widgets as they were.
  if (!model_.SetState(state)) return;
  const bool asked = state == 2 || state == 3;
  if (asked) {
    // The held item goes back to its cell before the own grids are locked, or it would stay on the
    // mouse with nowhere to be put down.
    CancelHold();
    GUIManager& manager = GUIManager::Instance();
    // The loop below stops at this screen's name; if the screen were not open, it would close
    // everything else.
    if (manager.FindScreen(kName)) {
      for (IntrusivePtr<Screen> top = manager.GetTopScreen(); top && top->GetName() != GetName();
           top = manager.GetTopScreen()) {
        // A screen that refuses to close would stay on top and keep the loop going forever.
        if (!manager.PopScreen(top)) break;
      }
    }
  }
  const TradeStateLook look = TradeModel::StateLook(state);
  TradeEnable(parts_.frame1, look.ownEnabled);
  TradeEnable(parts_.frame2, look.ownEnabled);
  for (size_t g = 0; g < 2; ++g) {
    if (grids_[g]) grids_[g]->SetEnabled(look.ownEnabled);
  }
  if (asked) SoundPlayerRegistry::Get().play(kTradeAskedSound);
  TradeShow(parts_.tradeButton, look.tradeVisible);
  TradeShow(parts_.agreeButton, look.agreeVisible);
  TradeShow(parts_.disagreeButton, look.disagreeVisible);
  if (parts_.info) parts_.info->SetCaption(std::u16string(look.info));
  // Outside state 0 this only clears the error text, because the check is then undecided.
  ShowContainerError();
}

void TradeScreen::ShowContainerError() {
  const IntrusivePtr<GUIComponent>& errorInfo = parts_.errorInfo;
  // Cleared before the check, so no old error remains when everything fits or nothing is decided.
  if (errorInfo) errorInfo->SetCaptionText(u"");
  const TradeContainerError error = model_.ContainerError();
  if (!error.decided) return;
  // Left untouched outside state 0, where the return above comes first.
  TradeEnable(parts_.tradeButton, error.tradeEnabled);
  if (errorInfo && !error.text.empty())
    errorInfo->SetCaptionText(FormatText(Localize(error.text), {error.excess}));
}

void TradeScreen::SendProposal() {
  // The time is set before the check is shown, so the deal button goes off as soon as the offer
  // changes.
  model_.SetProposalTime(TradeNow());
  ShowContainerError();
  SendTradeOffer(*model_.GetContainer(1));
}

bool TradeScreen::SetOwnContainer(const GameContainer& container) {
  // This step asks for no proposal, so replacing the own items sends nothing by itself.
  Apply(model_.SetOwnContainer(container), -1, -1);
  return true;
}

void TradeScreen::OnOpponentProposal(const IntrusivePtr<PlayerTag>& tag, const GameContainer& offer,
                                     int32_t freePlaces) {
  // A refused proposal changes neither the model nor the screen. An accepted one starts the delay,
  // which gives the player time to see the new offer.
  if (!model_.ApplyProposal(tag, offer, freePlaces, TradeNow())) return;
  if (const IntrusivePtr<GUIComponent>& propose = parts_.opponentPropose) {
    propose->SetCaptionText(FormatText(Localize(u"$hierarchy.Screen.Trade.OpponentPropose"),
                                       {StripAllMarkup(WidenString(tag->nick))}));
    propose->SetVisible(true);
  }
  BuildGrid(2);
  // Takes the screen back to editing if a deal was being agreed, so the own grids unlock and the
  // answer buttons go.
  SetState(0);
}

void TradeScreen::MoveHeldIcon() {
  if (heldIcon_)
    heldIcon_->SetPosition(Vector3f(static_cast<float>(mouse_.x), static_cast<float>(mouse_.y), 0.0f), true);
}

void TradeScreen::RunProposalDelay() {
  const TradeDelay delay = model_.RunDelay(TradeNow());
  if (!delay.running) return;
  // The digit and its dark badge show only while the delay counts down.
  if (parts_.delay) {
    parts_.delay->SetCaptionText(delay.caption);
    // On expiry the caption is empty, so this also hides the badge at the end.
    parts_.delay->SetVisible(!delay.caption.empty());
  }
  // The model has just cleared the proposal time, so the check can enable the deal button again.
  if (delay.expired) ShowContainerError();
}

void TradeScreen::Update() {
  GUIScreen::Update();
  GameClient& client = GameClient::Instance();
  if (!firstFrameDone_) {
    firstFrameDone_ = true;
    // Ends the pause that SwitchToTradeScreen set before the transition.
    client.SetPaused(false);
    // Without a layout there is no leave button, so the trade is cancelled for the player.
    if (!IsLoaded()) {
      LogLine(LogLevel::Warning) << "TradeScreen::Update: no layout, leaving the trade";
      SendTradeCancel();
    }
  }
  client.GetMessageManager().ProcessQueue();
}

void TradeScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  if (!IsLoaded()) return;
  UserConfigSettings& settings = UserConfig::Instance().GetSettings();
  if (!settings.screenDescriptions[kTradeHelpFlag]) {
    GUIManager::Instance().PushScreen(MakeIntrusive<HintScreen>(Localize(u"$hierarchy.hintpopup.trade")), 0,
                                      true);
    settings.screenDescriptions[kTradeHelpFlag] = true;
    // The rest of this frame's input is skipped, since the hint now lies over the screen.
    return;
  }
  TradeInputState& state = TradeInput();
  const PointerSample& sample = Sample();
  mouse_ = Vector2i(sample.mouseX, sample.mouseY);
  // Releasing the right button lets go of a held item, while QuickMove does nothing during a hold,
  // so one right click never does both. The old button state must be read before it is replaced
  // below.
  if (!sample.right && state.lastRight && model_.IsHolding()) CancelHold();
  state.lastRight = sample.right;
  // True only in the frame where Enter goes down, so holding the key does not send repeatedly.
  const bool enter = sample.key == kKeyReturn && state.lastKey != kKeyReturn;
  state.lastKey = sample.key;
  if (enter) {
    // Goes through the button, so Enter and a click take the same path to SendChat.
    if (parts_.sayButton) parts_.sayButton->FireClick(true);
  }
  if (mouse_.x != state.lastMouse.x || mouse_.y != state.lastMouse.y) MoveHeldIcon();
  state.lastMouse = mouse_;
  // Runs whether or not the mouse moved, because the countdown depends only on time.
  RunProposalDelay();
}

void TradeScreen::OnGridPressed(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  TradeScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  const int32_t g = static_cast<int32_t>(grid->GetTag());
  // The pressed cell is remembered so that OnGridReleased can tell a click from a drag.
  TradeInput().pressedGrid = g;
  TradeInput().pressedCell = index;
  screen->PickOrPlace(g, index);
}

void TradeScreen::OnGridReleased(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  TradeScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  const int32_t g = static_cast<int32_t>(grid->GetTag());
  TradeInputState& state = TradeInput();
  // Supports both click and drag: press and release on cell 2 leave the item on the mouse for a
  // second click, while a release on cell 5 puts it there at once.
  if (g != state.pressedGrid || index != state.pressedCell) screen->PickOrPlace(g, index);
  state.pressedGrid = -1;
  state.pressedCell = -1;
}

void TradeScreen::OnGridRightClick(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  if (TradeScreen* screen = grid ? ScreenOf(grid->GetScreen()) : nullptr)
    screen->QuickMove(static_cast<int32_t>(grid->GetTag()), index);
}

void TradeScreen::OnMoveAllButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (TradeScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr)
    screen->MoveAll(static_cast<int32_t>(sender->GetTag()));
}

void TradeScreen::OnDropButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  ShowQuestionPopup(Localize(u"$hierarchy.Screen.Inventory.DropQuery"), kName, &TradeScreen::OnDropQueryYes);
}

// The hold may have ended while the question was open; Drop then returns an empty step and nothing
// is sent.
void TradeScreen::OnDropQueryYes(const IntrusivePtr<GUIScreen>& screen) {
  if (TradeScreen* trade = ScreenOf(screen.get())) trade->DropItem();
}

void TradeScreen::OnAgreeButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TradeScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  // Both answer buttons share this handler, and a positive tag means agree. The model then decides
  // whether the current state allows that answer.
  const bool agree = sender->GetTag() > 0;
  if (!screen->model_.CanAnswer(agree)) return;
  SendTradeAgree(agree, screen->model_.DealSum());
}

void TradeScreen::OnDealButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TradeScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr;
  // Tested again at the click, so the deal does not depend on the button's enabled state alone.
  if (screen == nullptr || !screen->model_.CanDeal()) return;
  // Switching first ends any hold and locks the own grids, so the offer stays fixed once its sum
  // is sent.
  screen->SetState(2);
  SendTradeMoney(screen->model_.DealSum());
}

// Only the cancel is sent; the screen itself is not closed here.
void TradeScreen::OnLeaveButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) { SendTradeCancel(); }

void TradeScreen::OnSayButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (TradeScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr) screen->SendChat();
}

void TradeScreen::OnSortButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  TradeScreen* screen = sender ? ScreenOf(sender->GetScreen()) : nullptr;
  if (screen == nullptr) return;
  ReleaseItemNode(screen->heldIcon_);
  // The tag is the container number, and the model ignores one out of range.
  const int32_t g = static_cast<int32_t>(sender->GetTag());
  screen->Apply(screen->model_.Sort(g), g, -1);
}

}  // namespace qlx
