#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIScreen.h"

namespace qlx {

class GUIComponent;
class GUIEditBox;
class GUIGrid;

// Signing in: login and password, the account's nicks (create, delete, merge) and the game servers, one
// page at a time. Requests go through the authorization client and the game client; their replies come
// back through ShowMessage, ShowNickList and ShowServerList.
class LoginScreen : public GUIScreen {
 public:
  static constexpr const char* kName = "LoginScreen";
  static constexpr const char* kLayout = "/-gui/loginscreen.xml";
  static constexpr int32_t kPageCount = 7;
  // The pages.
  static constexpr int32_t kLoginPage = 0;
  static constexpr int32_t kWaitPage = 1;
  static constexpr int32_t kNewNickPage = 2;
  static constexpr int32_t kNickPage = 3;
  static constexpr int32_t kServerPage = 4;
  static constexpr int32_t kMessagePage = 5;
  static constexpr int32_t kMergePage = 6;
  // Only a return page: its OK restarts the program through the loader.
  static constexpr int32_t kRestartPage = 7;
  // The states.
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kLoginSent = 1;
  static constexpr int32_t kNickRequestSent = 2;
  static constexpr int32_t kEntering = 3;
  static constexpr int32_t kMessageShown = 4;
  // GUI clicks wait this long after a button.
  static constexpr int64_t kClickPauseMs = 500;

  LoginScreen();
  ~LoginScreen() override;

  void ShowMessage(const std::u16string& text, int32_t returnPage);
  void ShowLoginPage();
  void ShowNickList();
  void ShowNewNickPage();
  void ShowServerList();
  void ShowMergePage();
  // Shows exactly that page and its title; null for a page the layout lacks.
  IntrusivePtr<GUIComponent> SwitchPage(int32_t page);

  // The time-outs of the waiting page, after the screen's update.
  void Update() override;

  void RequestLogin();
  void RequestCreateNick();
  void RequestDeleteNick();
  void RequestMerge();
  void RequestEnterGame();
  // The gender buttons' captions from the login data's gender.
  void UpdateGenderMarks();

  // GUI handlers.
  static void OnComponent(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnGenderClick(const IntrusivePtr<GUIComponent>& sender, int32_t x, int32_t y);
  static void OnNickSelected(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnNickDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnServerSelected(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnServerDoubleClick(const IntrusivePtr<GUIGrid>& grid, int32_t index);
  static void OnLoginEdit(const IntrusivePtr<GUIEditBox>& box);
  static void OnMergeEdit(const IntrusivePtr<GUIEditBox>& box);
  static void OnNickEdit(const IntrusivePtr<GUIEditBox>& box);
  // The yes-callback of the delete confirmation.
  static void OnDeleteConfirmed(const IntrusivePtr<GUIScreen>& popup);

  int32_t GetState() const { return state_; }
  int32_t GetReturnPage() const { return returnPage_; }
  int64_t GetRequestTime() const { return requestTime_; }
  int32_t GetCurrentPage() const { return currentPage_; }
  const IntrusivePtr<GUIGrid>& GetNickList() const { return nickList_; }
  const IntrusivePtr<GUIGrid>& GetServerList() const { return serverList_; }

 private:
  // Runs a button's action as its click would.
  void Click(const IntrusivePtr<GUIComponent>& button);
  void OnButton(int64_t tag);
  void AfterMessage();
  // Switches to the waiting page with the text and moves to the state.
  void StartRequest(const std::u16string& waitingKey, int32_t state);
  void CheckLoginInput();
  void CheckMergeInput();
  void CheckNickInput();
  void SelectNick(int32_t index);
  void SelectServer(int32_t index);
  // The page's "messagetext".
  IntrusivePtr<GUIComponent> MessageTextOf(int32_t page) const;
  IntrusivePtr<GUIEditBox> EditBox(const std::string& name) const;
  IntrusivePtr<GUIGrid> BuildList(int32_t page, const char* name, int32_t rows, float cellWidth,
                                  float cellHeight, float x);
  static LoginScreen* ScreenOf(const GUIComponent* component);

  int32_t state_ = kIdle;
  int32_t returnPage_ = 0;
  int64_t requestTime_ = 0;
  int32_t currentPage_ = -1;
  std::array<IntrusivePtr<GUIComponent>, kPageCount> pages_;
  IntrusivePtr<GUIComponent> title_;
  IntrusivePtr<GUIComponent> waitText_;
  IntrusivePtr<GUIComponent> messageText_;
  IntrusivePtr<GUIComponent> loginButton_;
  IntrusivePtr<GUIEditBox> editLogin_;
  IntrusivePtr<GUIEditBox> editPassword_;
  IntrusivePtr<GUIComponent> newNickOkButton_;
  IntrusivePtr<GUIEditBox> editNick_;
  std::array<IntrusivePtr<GUIComponent>, 2> genderButtons_;
  IntrusivePtr<GUIGrid> nickList_;
  IntrusivePtr<GUIComponent> createNickButton_;
  IntrusivePtr<GUIComponent> deleteNickButton_;
  IntrusivePtr<GUIComponent> mergeNickButton_;
  IntrusivePtr<GUIComponent> selectNickOkButton_;
  IntrusivePtr<GUIGrid> serverList_;
  IntrusivePtr<GUIComponent> selectServerOkButton_;
  IntrusivePtr<GUIComponent> mergeOkButton_;
  IntrusivePtr<GUIEditBox> editLogin2_;
  IntrusivePtr<GUIEditBox> editPassword2_;
};

// The open login screen, or null.
IntrusivePtr<LoginScreen> FindLoginScreen();

}  // namespace qlx
