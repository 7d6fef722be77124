/*
 * Drives the main menu between the game client's state and the layout's components. The
 * constructor loads the layout, binds the buttons, keeps the components it needs and calls
 * Refresh, which copies the account, player and lock data into them; Update does not repeat that,
 * so changed data shows only after another Refresh. Each Update moves the background, and each
 * input pass may put the login screen on top while the client has not entered. The button handlers
 * are static: they read the client afresh, then send a request, open a popup or leave.
 */
#include "client/lobby/MainMenuScreen.h"

#include <string>

#include "client/gui/ComponentSetters.h"
#include "client/lobby/LobbyListRow.h"
#include "client/lobby/LoginScreen.h"
#include "client/lobby/MainMenuRules.h"
#include "client/lobby/OnOptionsButton.h"
#include "client/lobby/SwitchToMakeTeamScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "client/net/LoginData.h"
#include "client/net/TimeSynchronizer.h"
#include "client/net/requests/AccountRequests.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/system/Config.h"
#include "engine/core/system/RunProgram.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/FileTime.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/input/InputManager.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/ReferenceSize.h"
#include "engine/scene/node/KeyframeNode.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "game/model/PlayerLock.h"
#include "game/model/PlayerLockList.h"

namespace qlx {

namespace {

constexpr uint32_t kLockGridColor = 0x88000000u;
constexpr uint32_t kLockSelectorColor = 0xFF999999u;
// The lock list lies in front of the lock panel's frame.
constexpr float kLockGridZ = -0.5f;
constexpr int32_t kDeleteCodeMaxLength = 40;
// The preprocessor fills this in when this source is compiled, so rebuilding only other sources
// leaves the stamp unchanged.
constexpr const char* kBuildStamp = "(build " __DATE__ " " __TIME__ ")";
constexpr const char* const kLayerNames[MainMenuScreen::kLayerCount] = {"bg-layer2", "bg-layer3", "bg-layer4",
                                                                        "bg-layer5"};

uint64_t MenuNowMs() { return Core::Instance().GetSystemTimer()->GetTime(); }

bool HasAccountFlag(uint8_t flag) { return (GameClient::Instance().GetAccount().flags & flag) != 0; }

bool IsAccountLocked() { return HasAccountFlag(AccountInfo::kLocked); }

// The width of a layer's picture: its node's quad, else the widest quad right below it.
float PictureWidth(const GUIComponent& layer) {
  // A layer without a node counts as 0 wide, the same as one without a picture.
  const IntrusivePtr<KeyframeNode>& node = layer.GetNode();
  if (!node) return 0.0f;
  // The width the picture is drawn at: a small picture may be stretched over a wide layer.
  const auto drawnWidth = [](const VisualNode& visual) {
    // The size scale belongs to the drawn width: a quad of 256 with a scale of 4 counts as 1024.
    return visual.GetVisualProperties()->IsEmpty()
               ? 0.0f
               : visual.GetVisualProperties()->width * visual.GetSizeScale().x;
  };
  float width = drawnWidth(*node);
  if (width > 0.0f) return width;
  // Only direct children are searched, and those that are not scene nodes are skipped. Without a
  // drawn quad the result stays 0.
  for (const auto& child : node->ChildSnapshot()) {
    if (const auto* visual = dynamic_cast<const SceneNode*>(child.get()))
      width = std::max(width, drawnWidth(*visual));
  }
  return width;
}

// The captions are finished texts that may hold the player's nick or server texts: shown as given.
void SetCaptionIf(const IntrusivePtr<GUIComponent>& component, const std::u16string& caption) {
  if (component) component->SetCaptionText(caption);
}

// The popup's "yesbutton" takes a code longer than 32 characters.
void OnDeleteCodeChanged(const IntrusivePtr<GUIEditBox>& box) {
  // The handler gets only the box, so the popup is reached through the box's owner and that
  // owner's screen. A box that lies elsewhere changes nothing.
  auto* popup = box && box->GetOwner() ? dynamic_cast<PopupScreen*>(box->GetOwner()->GetScreen()) : nullptr;
  if (popup != nullptr && popup->GetYesButton())
    popup->GetYesButton()->SetEnabled(IsDeleteCodeLongEnough(box->GetTextLength()));
}

}  // namespace

MainMenuScreen::MainMenuScreen() {
  // FindMainMenuScreen looks the screen up by this name.
  SetName(kName);
  SetInputMode(kInputBelowTop);
  // Starts the clock for the first Update. Left at 0, the first step would span the timer's whole
  // value and could throw the drift to an edge.
  lastUpdateTime_ = static_cast<int64_t>(MenuNowMs());
  // After a failed load the component members stay null. Refresh then returns at once and
  // PlaceLayers skips every layer, so the object can still be updated.
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "MainMenuScreen::MainMenuScreen: cannot load " << kLayout;
    return;
  }
  // Buttons that Refresh changes later also name a member to be stored in; the others only need
  // their click handler. The delete button is missing here because Refresh binds it.
  const struct {
    const char* name;
    GUIComponent::Handler handler;
    IntrusivePtr<GUIComponent>* member;
  } buttons[] = {
      {"optionsbutton", &OnOptionsButton, nullptr},
      {"quitbutton", &MainMenuScreen::OnQuitButton, nullptr},
      {"morebutton", &MainMenuScreen::OnMoreButton, nullptr},
      {"unlockbutton", &MainMenuScreen::OnUnlockButton, &unlockButton_},
      {"chargebutton", &MainMenuScreen::OnChargeButton, &chargeButton_},
      {"playbutton", &MainMenuScreen::OnPlayButton, &playButton_},
  };
  for (const auto& button : buttons) {
    const IntrusivePtr<GUIComponent> found = GetComponent(button.name);
    if (found) found->SetHandler(kEventClick, button.handler);
    // A button the layout lacks leaves its member null, which is why later uses test it first.
    if (button.member != nullptr) *button.member = found;
  }
  menuBlock_ = GetComponent("menublock");
  lockPanel_ = GetComponent("lockpanel");
  deleteButton_ = GetComponent("deletebutton");
  welcomeText_ = GetComponent("welcometext");
  attentionText_ = GetComponent("attentiontext");
  banDuration_ = GetComponent("banduration");
  unlockPanel_ = GetComponent("unlockpanel");
  chargePanel_ = GetComponent("chargepanel");
  cashValue_ = GetComponent("cashvalue");
  unlockCost_ = GetComponent("unlockcost");
  SetVisibleIf(menuBlock_, false);
  SetVisibleIf(lockPanel_, false);
  if (lockPanel_) {
    // The grid exists only if the layout has a lock panel to hold it, so Refresh tests for it
    // before adding rows. The view height of 68 set below is four times the 17 given here.
    lockGrid_ = MakeIntrusive<GUIGrid>(*lockPanel_, 1, 4, 520.0f, 17.0f);
    lockGrid_->SetName("lockgrid");
    // Rebuilt so that its parts carry the grid's name.
    lockGrid_->SetViewSize(520.0f, 68.0f);
    lockGrid_->SetColor(kLockGridColor);
    lockGrid_->SetMultiSelect(true);
    lockGrid_->SetPosition(105.0f, -15.0f, kLockGridZ);
    lockGrid_->SetItemCursors(0, 0);
    lockGrid_->SetSelectorColor(kLockSelectorColor);
  }
  SetCaptionIf(GetComponent("version"), Utf8ToWide(kBuildStamp));
  for (int32_t i = 0; i < kLayerCount; ++i) layers_[static_cast<size_t>(i)] = GetComponent(kLayerNames[i]);
  // Needs the layers looked up just above, and puts them at the starting drift of 0.5 before the
  // first Update.
  PlaceLayers();
  Refresh();
}

MainMenuScreen::~MainMenuScreen() = default;

void MainMenuScreen::PlaceLayers() {
  const float screenWidth = ReferenceSize::Width();
  for (const IntrusivePtr<GUIComponent>& layer : layers_) {
    if (!layer) continue;
    // Wider pictures travel further for the same drift, which gives the depth effect: on a screen
    // of 1000, a layer of 1400 covers 400 in all and one of 1200 covers 200.
    const float width = PictureWidth(*layer);
    const Vector3f at = layer->GetPosition();
    // The rule gives a left edge while the position set here is the layer's centre, hence the
    // added half width: for 1400 on 1000 at drift 0.5, -700 + 700 = 0. Height and depth stay as
    // they were.
    layer->SetPosition(BackgroundLayerLeft(width, screenWidth, drift_) + width / 2.0f, at.y, at.z);
  }
}

void MainMenuScreen::Update() {
  GUIScreen::Update();
  const auto now = static_cast<int64_t>(MenuNowMs());
  // Measuring from the previous call keeps the drift speed independent of the frame rate. A long
  // gap makes one large step, which the rule clamps to 0..1.
  const int64_t dt = now - lastUpdateTime_;
  lastUpdateTime_ = now;
  const auto mouseX = static_cast<float>(InputManager::Instance().GetMouseX());
  drift_ = NextDriftPosition(drift_, mouseX, ReferenceSize::Width(), dt);
  PlaceLayers();
}

void MainMenuScreen::ProcessInput() {
  GUIScreen::ProcessInput();
  HandleInput();
}

void MainMenuScreen::HandleInput() {
  GameClient& client = GameClient::Instance();
  // This runs on every input pass, so the search for an open login screen keeps a second one from
  // being pushed.
  if (FindLoginScreen() || client.GetState() != GameClient::kNotEntered) return;
  auto login = MakeIntrusive<LoginScreen>();
  // The reason for being sent off goes before the other pages. It is reset once handed over, so
  // the message does not come back with the next login screen.
  if (client.GetExitReason() != 0) {
    login->ShowMessage(ExitReasonText(client.GetExitReason()), LoginScreen::kLoginPage);
    client.SetExitReason(0);
  } else if (client.GetLoginData().loginStatus == 0) {
    login->ShowNickList();
  } else {
    login->ShowLoginPage();
  }
  GUIManager::Instance().PushScreen(login, 0, true);
}

void MainMenuScreen::Refresh() {
  if (!IsLoaded()) return;
  GameClient& client = GameClient::Instance();
  const LoginData& data = client.GetLoginData();
  const AccountInfo& account = client.GetAccount();
  const IntrusivePtr<GUIComponent>& deleteButton = deleteButton_;
  const IntrusivePtr<GUIComponent>& attention = attentionText_;
  // Everything conditional is hidden first, so the early return below leaves no menu of an earlier
  // session visible, and the attention line shows only if there is a text for it now.
  SetVisibleIf(menuBlock_, false);
  SetVisibleIf(deleteButton, false);
  SetVisibleIf(attention, false);
  if (client.GetState() == GameClient::kNotEntered) return;

  client.BuildShopUrl();
  SetVisibleIf(menuBlock_, true);
  if (deleteButton) {
    deleteButton->SetHandler(kEventClick, &MainMenuScreen::OnDeleteButton);
    deleteButton->SetVisible(ShowsDeleteButton(data.playerId, data.playerLevel, data.deletionCountdown));
  }
  SetCaptionIf(welcomeText_, WelcomeText(account.nick));
  if (const auto text = AttentionText(data.deletionCountdown, account.warning, account.flags)) {
    SetCaptionIf(attention, *text);
    SetVisibleIf(attention, true);
  }

  const PlayerLockList& locks = client.GetAccountLocks();
  const IntrusivePtr<TimeSynchronizer>& sync = client.GetTimeSynchronizer();
  // The offset is server time minus local time; without a synchronizer the local clock stands in
  // for the server's.
  const int64_t offset = sync ? sync->GetOffset() : 0;
  const auto serverNow = static_cast<int64_t>(GetFileTimeNow(true)) + offset;
  const IntrusivePtr<GUIComponent>& banDuration = banDuration_;
  bool liftable = true;
  // Refresh can run repeatedly, so the old rows must go before the list is added again.
  if (lockGrid_) lockGrid_->Clear();
  for (const IntrusivePtr<PlayerLock>& lock : locks.locks) {
    if (!lock) continue;
    // A single lock of kind 0 is enough to hide the unlock, charge and ban time components for the
    // whole list; an empty list leaves them on.
    if (lock->kind == 0) liftable = false;
    // Subtracting the offset turns the server's time into local time: with a server one hour
    // ahead, a lock set at 15:00 there is listed as 14:00.
    const std::u16string date =
        WidenString(FormatDateTime(static_cast<uint64_t>(lock->since - offset), false, false, 0));
    if (lockGrid_)
      lockGrid_->AddItem(
          MakeLobbyListRow(*lockGrid_, LockRowText(date, *lock), LockFeeText(*lock), lock->kind));
    // With several timed locks, the caption keeps the last one in list order that has a time to
    // show.
    if (const auto left = BanTimeLeftFor(*lock, serverNow)) SetCaptionIf(banDuration, BanDurationText(*left));
  }
  SetVisibleIf(unlockPanel_, liftable);
  SetVisibleIf(chargePanel_, liftable);
  SetVisibleIf(banDuration, liftable);
  // The account flag decides whether the lock panel shows, not the number of locks in the list.
  const bool locked = IsAccountLocked();
  SetVisibleIf(lockPanel_, locked);

  const int32_t cost = locks.SumAmounts();
  // Here total is the balance, not the sum of the costs: it is shown as the cash value and
  // compared with the summed cost below.
  SetCaptionIf(cashValue_, MoneyText(locks.total));
  SetCaptionIf(unlockCost_, MoneyText(cost));
  if (unlockButton_) {
    // An exact match is enough: a balance of 500 pays a cost of 500. This also enables the button
    // again after OnUnlockButton has disabled it.
    const bool affordable = CanAffordUnlock(locks.total, cost);
    unlockButton_->SetEnabled(affordable);
    // When the money is short, the hint the button already has stays in place.
    if (affordable) unlockButton_->SetHint(u"");
  }
  if (playButton_) playButton_->SetEnabled(!locked);
  if (chargeButton_) chargeButton_->SetEnabled(HasAccountFlag(AccountInfo::kQuitFlag));
}

void MainMenuScreen::OnQuitButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  GameClient& client = GameClient::Instance();
  // The account flag and the login name choose between three ways out: without the flag the
  // program ends, a login with an '@' returns to the main menu state, and others go back to the
  // loader.
  if (!HasAccountFlag(AccountInfo::kQuitFlag)) {
    Core::Instance().Shutdown(0);
  } else if (client.GetLoginData().login.find('@') != std::string::npos) {
    client.DisconnectToMainMenu();
  } else {
    client.ExitToLoader();
  }
}

void MainMenuScreen::OnMoreButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  RunProgram(Config::Instance().homelink);
}

void MainMenuScreen::OnChargeButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const std::string& url = GameClient::Instance().GetShopAddresses().charge;
  if (!url.empty()) RunProgram(url);
}

void MainMenuScreen::OnUnlockButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Disabled before the request goes out, so a second click cannot send another; a later Refresh
  // decides whether it is enabled again.
  if (sender) sender->SetEnabled(false);
  GameClient::Instance().SetPendingEnter(true);
  SendUnlockAccount();
}

void MainMenuScreen::OnPlayButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Playing with a deletion pending needs a yes first, and EnterGame then runs as the popup's
  // callback. The play button stays enabled, since the player may decline.
  if (GameClient::Instance().GetLoginData().deletionCountdown >= 0) {
    auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
    popup->SetMessage(Localize(u"$hierarchy.Autorization.playerdelete_cancel"), 1, 0);
    popup->SetYesCallback(&MainMenuScreen::EnterGame);
    GUIManager::Instance().PushScreen(popup, 0, true);
    return;
  }
  if (sender) sender->SetEnabled(false);
  EnterGame(nullptr);
}

void MainMenuScreen::EnterGame(const IntrusivePtr<GUIScreen>&) {
  GameClient& client = GameClient::Instance();
  const int64_t playerId = client.GetLoginData().playerId;
  // Entering a location takes an existing player and an unlocked account. The test is repeated
  // here because the popup can call this long after Refresh set the play button.
  if (playerId != 0 && !IsAccountLocked()) {
    client.SetPaused(false);
    SendEnterLocation(playerId);
  } else {
    SwitchToMakeTeamScreen();
  }
}

void MainMenuScreen::OnDeleteButton(const IntrusivePtr<GUIComponent>&, int32_t, int32_t) {
  const DeletePopupSpec spec = DeletePopupFor(GameClient::Instance().GetLoginData().playerLevel);
  auto popup = MakeIntrusive<PopupScreen>(spec.kind);
  popup->SetMessage(DeletePopupText(spec), 1, 0);
  if (spec.asksCode) {
    // The box starts empty, so yes is off until OnDeleteCodeChanged sees more than 32 characters;
    // with the maximum of 40 set below, lengths 33 to 40 pass.
    if (popup->GetYesButton()) popup->GetYesButton()->SetEnabled(false);
    if (const IntrusivePtr<GUIEditBox>& box = popup->GetEditBox()) {
      box->SetHandler(GUIEditBox::kEventChange, &OnDeleteCodeChanged);
      box->SetMaxLength(kDeleteCodeMaxLength);
    }
    // The root is used without a null test, so this must stay behind the check that the popup's
    // layout was loaded.
    if (popup->IsLoaded()) {
      if (const IntrusivePtr<GUIComponent> caption = popup->GetRoot()->FindComponent("captiontext", true))
        caption->SetCaption(Localize(u"$hierarchy.Autorization.playerdelete_hint"));
    }
  }
  popup->SetYesCallback(&MainMenuScreen::OnDeleteConfirmed);
  GUIManager::Instance().PushScreen(popup, 0, true);
}

void MainMenuScreen::OnDeleteConfirmed(const IntrusivePtr<GUIScreen>& screen) {
  const auto* popup = dynamic_cast<const PopupScreen*>(screen.get());
  // Without an edit box the request carries an empty code.
  const IntrusivePtr<GUIEditBox> box = popup != nullptr ? popup->GetEditBox() : nullptr;
  SendDeletePlayer(box ? DeleteCodeOf(box->GetText(false, false)) : std::string());
}

IntrusivePtr<MainMenuScreen> FindMainMenuScreen() {
  GUIManager* manager = GUIManager::Peek();
  if (manager == nullptr) return nullptr;
  const IntrusivePtr<Screen> found = manager->FindScreen(MainMenuScreen::kName);
  // A failed search and a screen of another type both end as null, because dynamic_cast passes
  // null through.
  return IntrusivePtr<MainMenuScreen>(dynamic_cast<MainMenuScreen*>(found.get()));
}

}  // namespace qlx
