/*
 * Drives signing in as a small state machine over pages, of which one is visible at a time. Button
 * clicks meet in OnButton, which either shows a page or starts a request; a request copies what it
 * needs from the boxes into the LoginData held by GameClient, shows the waiting page and notes the
 * time. Update then watches that time and turns an unanswered request into a message, whose OK
 * leads to the page kept in returnPage_. Selecting a row writes the chosen nick or server slot
 * into LoginData, so a selection must come before the request that uses it. The handlers are
 * static and find their screen through the component or grid they are given.
 */
#include "client/lobby/LoginScreen.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "client/lobby/LobbyListRow.h"
#include "client/lobby/LoginRules.h"
#include "client/net/AccountNick.h"
#include "client/net/AccountNickHolder.h"
#include "client/net/AutorizationClient.h"
#include "client/net/GameClient.h"
#include "client/net/GameServerInfo.h"
#include "client/net/LoginData.h"
#include "engine/core/files/Md5.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextConversion.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/PopupScreen.h"
#include "engine/gui/text/WrapText.h"
#include "engine/gui/widget/GUIEditBox.h"
#include "engine/gui/widget/GUIGrid.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/scene/graph/InputResumeTime.h"

namespace qlx {

namespace {

// Dark over the light dialog, so that the grey lines not selected read well on it.
constexpr uint32_t kListColor = 0xD0000000u;
constexpr uint32_t kListSelectorColor = 0xFF999999u;
constexpr float kMessageWidth = 350.0f;
// The login and nick limits equal the maxima in LoginRules.cpp, 50 and 14. Raising one only here
// would let a box hold text that keeps its button disabled.
constexpr int32_t kLoginMaxLength = 50;
constexpr int32_t kPasswordMaxLength = 35;
constexpr int32_t kMergePasswordMaxLength = 60;
constexpr int32_t kNickMaxLength = 14;

// The button tags of the layout.
enum ButtonTag : int64_t {
  kTagQuit = 0,
  kTagLogin = 1,
  kTagMessageOk = 2,
  kTagServerOk = 4,
  kTagServerCancel = 5,
  kTagNewNickOk = 6,
  kTagNewNickCancel = 7,
  kTagNickOk = 8,
  kTagNickCancel = 9,
  kTagCreateNick = 10,
  kTagDeleteNick = 11,
  kTagMergeNick = 12,
  kTagMergeOk = 20,
  kTagMergeCancel = 21,
};

// These buttons share one click handler, and the tag, not the name, decides what a click does.
const char* const kButtonNames[] = {
    "loginbutton",    "quitbutton",         "errokbutton",   "newnickokbtn",      "newnickcancelbtn",
    "selnickokbtn",   "selnickcancelbtn",   "createnickbtn", "deletenickbtn",     "mergenickbtn",
    "selserverokbtn", "selservercancelbtn", "mergeokbutton", "mergecancelbutton",
};

// A text in an edit box, as UTF-8; empty without the box.
std::string Utf8Of(const IntrusivePtr<GUIEditBox>& box) {
  if (!box) return {};
  std::u16string text = box->GetText(false, false);
  std::string utf8 = WideToUtf8(text);
  // The box may hold a password, so the wide copy is overwritten before it is released. The
  // returned UTF-8 string is the caller's to handle.
  std::fill(text.begin(), text.end(), u'\0');
  return utf8;
}

// A missing box counts as length 0, which fails the minimum lengths and keeps the button disabled.
int32_t LoginBoxLength(const IntrusivePtr<GUIEditBox>& box) { return box ? box->GetTextLength() : 0; }

void WipeLoginSecret(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

void SetEnabledIf(const IntrusivePtr<GUIComponent>& component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}

// The one LoginData shared by the pages and requests; the screen keeps no copy of it.
LoginData& Login() { return GameClient::Instance().GetLoginData(); }

uint64_t LoginNowMs() { return Core::Instance().GetSystemTimer()->GetTime(); }

}  // namespace

LoginScreen::LoginScreen() {
  SetName(kName);
  if (!Load(kLayout)) {
    LogLine(LogLevel::Warning) << "LoginScreen::LoginScreen: cannot load " << kLayout;
    // The component pointers stay null after this return, which is why the later methods test them
    // before use.
    return;
  }
  title_ = GetComponent("title");
  for (int32_t page = 0; page < kPageCount; ++page)
    pages_[static_cast<size_t>(page)] = GetComponent("page" + std::to_string(page));

  // The lists need pages_ filled first, since BuildList puts each grid on its page. Both views
  // come out equally high: 6 rows of 26 and 3 rows of 52 each make 156.
  nickList_ = BuildList(kNickPage, "nicklist", 6, 220.0f, 26.0f, -80.0f);
  // Change and click share a handler, so clicking a row applies its selection again even if the
  // index is the same.
  if (nickList_) {
    nickList_->SetHandler(kEventChange, &LoginScreen::OnNickSelected);
    nickList_->SetHandler(kEventClick, &LoginScreen::OnNickSelected);
    nickList_->SetHandler(kEventDoubleClick, &LoginScreen::OnNickDoubleClick);
  }
  serverList_ = BuildList(kServerPage, "serverlist", 3, 300.0f, 52.0f, 0.0f);
  if (serverList_) {
    serverList_->SetHandler(kEventChange, &LoginScreen::OnServerSelected);
    serverList_->SetHandler(kEventClick, &LoginScreen::OnServerSelected);
    serverList_->SetHandler(kEventDoubleClick, &LoginScreen::OnServerDoubleClick);
  }

  // Each button is looked up once, so a missing one is logged once.
  std::map<std::string, IntrusivePtr<GUIComponent>> buttons;
  for (const char* name : kButtonNames) {
    IntrusivePtr<GUIComponent> button = GetComponent(name);
    if (button) button->SetHandler(kEventClick, &LoginScreen::OnComponent);
    buttons[name] = std::move(button);
  }
  // Looks up "gender0" and "gender1". The position here decides which caption UpdateGenderMarks
  // sets, while a click stores the button's tag, so the two must agree.
  for (size_t i = 0; i < genderButtons_.size(); ++i) {
    genderButtons_[i] = GetComponent("gender" + std::to_string(i));
    if (genderButtons_[i]) genderButtons_[i]->SetHandler(kEventClick, &LoginScreen::OnGenderClick);
  }
  // Only buttons whose state changes later are kept as members; the others need no more than their
  // handler and tag.
  loginButton_ = buttons["loginbutton"];
  newNickOkButton_ = buttons["newnickokbtn"];
  createNickButton_ = buttons["createnickbtn"];
  deleteNickButton_ = buttons["deletenickbtn"];
  mergeNickButton_ = buttons["mergenickbtn"];
  selectNickOkButton_ = buttons["selnickokbtn"];
  selectServerOkButton_ = buttons["selserverokbtn"];
  mergeOkButton_ = buttons["mergeokbutton"];
  if (mergeNickButton_) mergeNickButton_->SetVisible(false);

  editLogin2_ = EditBox("editlogin2");
  editPassword2_ = EditBox("editpassword2");
  editLogin_ = EditBox("editlogin");
  editPassword_ = EditBox("editpassword");
  editNick_ = EditBox("editnick");
  if (editLogin2_) {
    editLogin2_->SetAllowedCharacters(std::u16string(kLoginCharacters));
    editLogin2_->SetMaxLength(kLoginMaxLength);
    editLogin2_->SetHandler(GUIEditBox::kEventChange, &LoginScreen::OnMergeEdit);
  }
  if (editPassword2_) {
    editPassword2_->SetMaxLength(kMergePasswordMaxLength);
    editPassword2_->SetHandler(GUIEditBox::kEventChange, &LoginScreen::OnMergeEdit);
  }
  if (editLogin_) {
    editLogin_->SetAllowedCharacters(std::u16string(kLoginCharacters));
    editLogin_->SetMaxLength(kLoginMaxLength);
    editLogin_->SetHandler(GUIEditBox::kEventChange, &LoginScreen::OnLoginEdit);
  }
  if (editPassword_) {
    editPassword_->SetMaskingChar(u'*');
    editPassword_->SetMaxLength(kPasswordMaxLength);
    editPassword_->SetHandler(GUIEditBox::kEventChange, &LoginScreen::OnLoginEdit);
  }
  if (editNick_) {
    editNick_->SetAllowedCharacters(std::u16string(kNickCharacters));
    editNick_->SetMaxLength(kNickMaxLength);
    editNick_->SetHandler(GUIEditBox::kEventChange, &LoginScreen::OnNickEdit);
  }

  // Both pages have a child named "messagetext", so each is searched for within its own page
  // instead of the whole screen.
  waitText_ = MessageTextOf(kWaitPage);
  messageText_ = MessageTextOf(kMessagePage);
}

LoginScreen::~LoginScreen() = default;

IntrusivePtr<GUIGrid> LoginScreen::BuildList(int32_t page, const char* name, int32_t rows, float cellWidth,
                                             float cellHeight, float x) {
  const IntrusivePtr<GUIComponent>& owner = pages_[static_cast<size_t>(page)];
  if (!owner) return nullptr;
  // The page becomes the grid's owner, and the grid handlers rely on that to get from the grid to
  // the screen.
  auto grid = MakeIntrusive<GUIGrid>(*owner, 1, rows, cellWidth, cellHeight);
  grid->SetName(name);
  // Rebuilt so that its parts carry the list's name.
  grid->SetViewSize(cellWidth, cellHeight * static_cast<float>(rows));
  grid->SetColor(kListColor);
  grid->SetMultiSelect(true);
  grid->SetPosition(x, -20.0f, -10.0f);
  grid->SetItemCursors(1, 0);
  grid->SetSelectorColor(kListSelectorColor);
  return grid;
}

IntrusivePtr<GUIEditBox> LoginScreen::EditBox(const std::string& name) const {
  const IntrusivePtr<GUIBaseObject> found = GetBaseObject(name);
  // The cast gives null for a missing name and also for a component that is not an edit box.
  return IntrusivePtr<GUIEditBox>(dynamic_cast<GUIEditBox*>(found.get()));
}

IntrusivePtr<GUIComponent> LoginScreen::MessageTextOf(int32_t page) const {
  const IntrusivePtr<GUIComponent>& holder = pages_[static_cast<size_t>(page)];
  if (!holder) return nullptr;
  IntrusivePtr<GUIComponent> text = holder->FindComponent("messagetext", true);
  if (!text)
    LogLine(LogLevel::Warning) << GetLayoutPath() << ": component not found: page" << page << "/messagetext";
  return text;
}

// Null for a null component and for one that sits on another kind of screen; the handlers then do
// nothing.
LoginScreen* LoginScreen::ScreenOf(const GUIComponent* component) {
  return component != nullptr ? dynamic_cast<LoginScreen*>(component->GetScreen()) : nullptr;
}

// Changes only what is visible, never state_, so each caller sets the state itself. A page number
// outside 0 to 6 hides them all and returns null. The title key ends in the page number, so page 3
// uses "pagetitle3".
IntrusivePtr<GUIComponent> LoginScreen::SwitchPage(int32_t page) {
  currentPage_ = page;
  for (int32_t i = 0; i < kPageCount; ++i) {
    if (const IntrusivePtr<GUIComponent>& component = pages_[static_cast<size_t>(i)])
      component->SetVisible(i == page);
  }
  if (title_) {
    title_->SetCaption(Localize(u"$hierarchy.Autorization.pagetitle" + Utf8ToWide(std::to_string(page))));
  }
  return page >= 0 && page < kPageCount ? pages_[static_cast<size_t>(page)] : nullptr;
}

void LoginScreen::ShowMessage(const std::u16string& text, int32_t returnPage) {
  returnPage_ = returnPage;
  SwitchPage(kMessagePage);
  // Leaving the waiting state also ends the time-out check; otherwise Update would raise the same
  // message again on its next run.
  state_ = kMessageShown;
  std::u16string wrapped;
  std::vector<std::u16string> lines;
  WrapText(wrapped, text, kMessageWidth, 1, 0, &lines);
  if (messageText_) messageText_->SetCaptionText(LoginMessageCaption(lines));
}

void LoginScreen::ShowLoginPage() {
  SwitchPage(kLoginPage);
  LoginData& data = Login();
  // ResetSession must leave the login and password alone, because the boxes are refilled from them
  // just below.
  data.ResetSession();
  // The state has to be idle before the input check at the end, which returns early in any other
  // state and would leave the button as it was.
  state_ = kIdle;
  if (editLogin_) editLogin_->SetText(Utf8ToWide(data.login));
  if (editPassword_) {
    std::u16string password = Utf8ToWide(data.GetPassword());
    editPassword_->SetText(password);
    std::fill(password.begin(), password.end(), u'\0');
  }
  if (editLogin_) SetEditFocus(editLogin_.get());
  CheckLoginInput();
}

void LoginScreen::ShowNewNickPage() {
  SwitchPage(kNewNickPage);
  state_ = kIdle;
  if (editNick_) {
    // The box starts with the nick last requested, so after a refusal the user can edit it instead
    // of typing it again. Nick characters are all ASCII, so plain widening is enough.
    editNick_->SetText(WidenString(Login().newNick));
    SetEditFocus(editNick_.get());
  }
  CheckNickInput();
  UpdateGenderMarks();
}

void LoginScreen::ShowMergePage() {
  SwitchPage(kMergePage);
  if (editLogin2_) SetEditFocus(editLogin2_.get());
  // Set before the check for the same reason as on the login page: CheckMergeInput acts only when
  // idle.
  state_ = kIdle;
  CheckMergeInput();
}

void LoginScreen::ShowNickList() {
  LoginData& data = Login();
  // An account without nicks has nothing to select, so it goes straight to creating one.
  if (data.nicks->GetCount() == 0) {
    ShowNewNickPage();
    return;
  }
  SwitchPage(kNickPage);
  state_ = kIdle;
  // Takes the focus away from an edit box on a page that is now hidden.
  SetEditFocus(nullptr);
  if (!nickList_) return;
  nickList_->BeginUpdate();
  nickList_->Clear();
  // Each row carries its index in data.nicks as its value; SelectNick reads that value to get back
  // to the nick.
  for (int32_t i = 0; i < data.nicks->GetCount(); ++i)
    nickList_->AddItem(MakeLobbyListRow(*nickList_, NickRowText(*data.nicks->GetAt(i)), u"", i));
  nickList_->EndUpdate();
  nickList_->ScrollTo(0);
  nickList_->Select(0);
  // Called directly, so the buttons and chosenNick are set whether or not Select raises a change
  // event. It must precede the automatic click below, since entering the game uses chosenNick.
  SelectNick(nickList_->GetSelectedIndex());
  // The click opens the server list at once, and that list may skip itself too: with one such nick
  // and one server, a single call here ends on the waiting page with the enter request sent.
  if (SkipsNickPage(data)) Click(selectNickOkButton_);
}

void LoginScreen::ShowServerList() {
  SwitchPage(kServerPage);
  state_ = kIdle;
  if (!serverList_) return;
  const LoginData& data = Login();
  serverList_->BeginUpdate();
  serverList_->Clear();
  // As in the nick list, the row value is the index into the data, here data.servers.
  for (int32_t i = 0; i < data.servers.GetCount(); ++i)
    serverList_->AddItem(MakeLobbyListRow(*serverList_, ServerRowText(data.servers.GetAt(i)->name), u"", i));
  serverList_->EndUpdate();
  serverList_->ScrollTo(0);
  serverList_->Select(0);
  SelectServer(serverList_->GetSelectedIndex());
  // The selection above has already stored serverSlot, which RequestEnterGame sends.
  if (SkipsServerPage(data)) Click(selectServerOkButton_);
}

void LoginScreen::Update() {
  GUIScreen::Update();
  // Worked out in every state, even before the first request, when requestTime_ is 0 and the
  // result is large. That does no harm, because LoginTimeoutFor returns nothing for the idle and
  // message states.
  const auto elapsed = static_cast<int64_t>(LoginNowMs()) - requestTime_;
  const std::optional<LoginTimeout> timeout =
      LoginTimeoutFor(state_, Login().loginStatus, GameClient::Instance().GetState(), elapsed);
  if (timeout) ShowMessage(Localize(timeout->key), timeout->returnPage);
}

void LoginScreen::StartRequest(const std::u16string& waitingKey, int32_t state) {
  SwitchPage(kWaitPage);
  // The time must be renewed with each waiting state. With an old time left in place, the next
  // Update could report a time-out at once.
  requestTime_ = static_cast<int64_t>(LoginNowMs());
  state_ = state;
  if (waitText_) waitText_->SetCaption(Localize(waitingKey));
}

void LoginScreen::RequestLogin() {
  StartRequest(u"$hierarchy.authorization", kLoginSent);
  LoginData& data = Login();
  data.login = Utf8Of(editLogin_);
  std::string password = Utf8Of(editPassword_);
  // Hashed before the password is moved away on the next line. The authorization client gets this
  // upper-case hash, not the password.
  std::string hash = ToUpper(Md5::HashString(password, true));
  data.SetPassword(std::move(password));
  data.SetPasswordHash(hash);
  // A moved-from string is still valid but its content is unspecified, so filling and clearing it
  // is allowed and covers whatever remains.
  WipeLoginSecret(password);
  // Reset before sending, so that nothing a reply brings can be lost to it.
  data.ResetSession();
  AutorizationClient::Instance().Login(data.login, hash);
  WipeLoginSecret(hash);
}

void LoginScreen::RequestCreateNick() {
  StartRequest(u"$hierarchy.Autorization.checkingnick", kNickRequestSent);
  LoginData& data = Login();
  // Stored as well as sent, because ShowNewNickPage fills its box from newNick.
  data.newNick = Utf8Of(editNick_);
  AutorizationClient::Instance().CreateNick(data.newNick, data.gender != 0);
}

void LoginScreen::RequestDeleteNick() {
  StartRequest(u"$hierarchy.Autorization.checkingnick", kNickRequestSent);
  // Deletes the nick last stored by SelectNick, so the list selection must still be the one the
  // user confirmed.
  AutorizationClient::Instance().DeleteNick(Login().chosenNick);
}

void LoginScreen::RequestMerge() {
  // Merging shares the state of the other nick requests, so when unanswered it too returns to the
  // nick page.
  StartRequest(u"$hierarchy.Autorization.pagetitle1", kNickRequestSent);
  AutorizationClient::Instance().MergeAccount(Utf8Of(editLogin2_), Utf8Of(editPassword2_));
}

void LoginScreen::RequestEnterGame() {
  StartRequest(u"$hierarchy.enteringgame", kEntering);
  const LoginData& data = Login();
  GameClient::Instance().EnterGameServerByNick(data.chosenNick, data.serverSlot);
}

void LoginScreen::UpdateGenderMarks() {
  const int32_t gender = Login().gender;
  // Exactly one button gets the mark as long as gender is 0 or 1, which OnGenderClick ensures for
  // clicks.
  for (int32_t i = 0; i < 2; ++i) {
    if (const IntrusivePtr<GUIComponent>& button = genderButtons_[static_cast<size_t>(i)])
      button->SetCaption(std::u16string(i == gender ? kGenderMarkOn : kGenderMarkOff));
  }
}

// Calls the handler directly and does not look at the button's enabled state, so callers must have
// made the selection valid first. A missing button leaves the page open for the user.
void LoginScreen::Click(const IntrusivePtr<GUIComponent>& button) {
  if (button) OnComponent(button, GUIComponent::kNoPoint, GUIComponent::kNoPoint);
}

void LoginScreen::OnComponent(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  // Set before the screen is looked up, so each call restarts the pause: a click at 12000 ms holds
  // input until 12500 ms. Automatic clicks through Click do the same.
  InputResumeTime::Set(LoginNowMs() + kClickPauseMs);
  LoginScreen* screen = ScreenOf(sender.get());
  if (screen == nullptr) return;
  // An action can close the screen, as quitting does; this reference keeps the object alive until
  // OnButton has returned.
  const IntrusivePtr<GUIScreen> held(screen);
  screen->OnButton(sender->GetTag());
}

void LoginScreen::OnButton(int64_t tag) {
  switch (tag) {
    case kTagQuit:
      if (IsLoaded()) Close(nullptr);
      Core::Instance().Shutdown(0);
      break;
    case kTagLogin:
      RequestLogin();
      break;
    case kTagMessageOk:
      AfterMessage();
      break;
    case kTagServerOk:
      RequestEnterGame();
      break;
    case kTagServerCancel:
    case kTagMergeCancel:
      ShowNickList();
      break;
    case kTagNewNickOk:
      RequestCreateNick();
      break;
    case kTagNewNickCancel:
      // With no nicks ShowNickList would lead right back to the new-nick page, so cancel has to go
      // to the login page instead.
      if (Login().nicks->GetCount() == 0) {
        ShowLoginPage();
      } else {
        ShowNickList();
      }
      break;
    case kTagNickOk:
      ShowServerList();
      break;
    case kTagNickCancel:
      ShowLoginPage();
      break;
    case kTagCreateNick:
      ShowNewNickPage();
      break;
    // Nothing is sent yet; the request starts only from the popup's yes-callback, and any other
    // way out leaves the nick list as it is.
    case kTagDeleteNick: {
      auto popup = MakeIntrusive<PopupScreen>(PopupScreen::kKindConfirm);
      popup->SetMessage(Localize(u"$hierarchy.Autorization.deletecharconfirm"), 1, 0);
      popup->SetYesCallback(&LoginScreen::OnDeleteConfirmed);
      GUIManager::Instance().PushScreen(popup, 0, true);
      break;
    }
    case kTagMergeNick:
      ShowMergePage();
      break;
    case kTagMergeOk:
      RequestMerge();
      break;
    default:
      break;
  }
}

void LoginScreen::AfterMessage() {
  // Pages are rebuilt through their Show methods, not just made visible, so they reflect the
  // current login data. That can change the target: returning to the nick page with no nicks left
  // opens the new-nick page.
  switch (returnPage_) {
    case kNewNickPage:
      ShowNewNickPage();
      break;
    case kNickPage:
      ShowNickList();
      break;
    case kServerPage:
      ShowServerList();
      break;
    case kRestartPage: {
      // The program ends and the loader starts it again; the screen stays until then.
      const IntrusivePtr<GUIScreen> held(this);
      Core::Instance().SetQuitHandler(nullptr);
      GameClient::Instance().ExitToLoader();
      ShowLoginPage();
      break;
    }
    default:
      ShowLoginPage();
      break;
  }
}

void LoginScreen::OnGenderClick(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  LoginScreen* screen = ScreenOf(sender.get());
  if (screen == nullptr) return;
  // Clamped while still 64 bits wide, so narrowing cannot alter the value: tag 7 gives 1 and tag
  // -3 gives 0.
  Login().gender = static_cast<int32_t>(std::clamp<int64_t>(sender->GetTag(), 0, 1));
  screen->UpdateGenderMarks();
}

void LoginScreen::SelectNick(int32_t index) {
  LoginData& data = Login();
  // From index to row, from the row's value to the nick; a missing list, row or nick ends as null,
  // which the button rules treat as no selection.
  const IntrusivePtr<GUIGridItem> item = nickList_ ? nickList_->GetItem(index) : nullptr;
  const IntrusivePtr<AccountNick> nick =
      item ? data.nicks->GetAt(static_cast<int32_t>(item->GetValue())) : nullptr;
  const NickPageButtons buttons = NickPageButtonsFor(data, nick.get());
  // Create and merge take the same state and hint; visibility is set below for the create button
  // alone.
  for (const IntrusivePtr<GUIComponent>* button : {&createNickButton_, &mergeNickButton_}) {
    if (!*button) continue;
    (*button)->SetHint(Localize(buttons.createHint));
    (*button)->SetEnabled(buttons.createEnabled);
  }
  if (createNickButton_) createNickButton_->SetVisible(buttons.createVisible);
  if (deleteNickButton_) {
    deleteNickButton_->SetHint(Localize(buttons.deleteHint));
    deleteNickButton_->SetEnabled(buttons.deleteEnabled);
  }
  SetEnabledIf(selectNickOkButton_, buttons.okEnabled);
  // Without a selection the earlier chosenNick stays, but the OK button has just been disabled.
  if (nick) data.chosenNick = nick->nick;
}

void LoginScreen::SelectServer(int32_t index) {
  // Disabled first, so that the early return for a missing row or server leaves it off and the old
  // serverSlot cannot be sent by a user's click.
  SetEnabledIf(selectServerOkButton_, false);
  LoginData& data = Login();
  const IntrusivePtr<GUIGridItem> item = serverList_ ? serverList_->GetItem(index) : nullptr;
  const IntrusivePtr<GameServerInfo> server =
      item ? data.servers.GetAt(static_cast<int32_t>(item->GetValue())) : nullptr;
  if (!server) return;
  data.serverSlot = server->slot;
  SetEnabledIf(selectServerOkButton_, true);
}

void LoginScreen::OnNickSelected(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  if (LoginScreen* screen = grid ? ScreenOf(grid->GetOwner()) : nullptr) screen->SelectNick(index);
}

// The index is not used: the press acts on chosenNick as the latest SelectNick left it.
void LoginScreen::OnNickDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  if (LoginScreen* screen = grid ? ScreenOf(grid->GetOwner()) : nullptr)
    screen->Click(screen->selectNickOkButton_);
}

void LoginScreen::OnServerSelected(const IntrusivePtr<GUIGrid>& grid, int32_t index) {
  if (LoginScreen* screen = grid ? ScreenOf(grid->GetOwner()) : nullptr) screen->SelectServer(index);
}

void LoginScreen::OnServerDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t) {
  if (LoginScreen* screen = grid ? ScreenOf(grid->GetOwner()) : nullptr)
    screen->Click(screen->selectServerOkButton_);
}

void LoginScreen::CheckLoginInput() {
  if (state_ != kIdle) return;
  // Lengths are counted in the boxes, not in LoginData, which gets the text only when the request
  // starts. A login of 4 with a password of 6 enables the button; a password of 5 disables it.
  SetEnabledIf(loginButton_, IsLoginInputComplete(LoginBoxLength(editLogin_), LoginBoxLength(editPassword_)));
}

void LoginScreen::CheckMergeInput() {
  // Outside the idle state the button keeps its last setting, so edits made by code during a
  // request do not switch it.
  if (state_ != kIdle) return;
  SetEnabledIf(mergeOkButton_,
               IsMergeInputComplete(LoginBoxLength(editLogin2_), LoginBoxLength(editPassword2_)));
}

void LoginScreen::CheckNickInput() {
  if (state_ != kIdle) return;
  SetEnabledIf(newNickOkButton_, IsNewNickInputComplete(LoginBoxLength(editNick_)));
}

void LoginScreen::OnLoginEdit(const IntrusivePtr<GUIEditBox>& box) {
  if (LoginScreen* screen = box ? ScreenOf(box->GetOwner()) : nullptr) screen->CheckLoginInput();
}

void LoginScreen::OnMergeEdit(const IntrusivePtr<GUIEditBox>& box) {
  if (LoginScreen* screen = box ? ScreenOf(box->GetOwner()) : nullptr) screen->CheckMergeInput();
}

void LoginScreen::OnNickEdit(const IntrusivePtr<GUIEditBox>& box) {
  if (LoginScreen* screen = box ? ScreenOf(box->GetOwner()) : nullptr) screen->CheckNickInput();
}

void LoginScreen::OnDeleteConfirmed(const IntrusivePtr<GUIScreen>&) {
  // The screen is looked up again by name because it may have gone while the popup was open; the
  // reference then holds it through the request.
  if (const IntrusivePtr<LoginScreen> screen = FindLoginScreen()) screen->RequestDeleteNick();
}

IntrusivePtr<LoginScreen> FindLoginScreen() {
  GUIManager* manager = GUIManager::Peek();
  if (manager == nullptr) return nullptr;
  const IntrusivePtr<Screen> found = manager->FindScreen(LoginScreen::kName);
  // Null as well when a screen of that name has another type, so callers must test the result.
  return IntrusivePtr<LoginScreen>(dynamic_cast<LoginScreen*>(found.get()));
}

}  // namespace qlx
