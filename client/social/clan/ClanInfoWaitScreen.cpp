/*
 * Keeps a modal wait sign up until the clan request is answered or times out. The constructor
 * stamps the start time, and Update asks the wait rule each frame, taking the presence of a
 * ClanInfoScreen as the answer. Answer, timeout and button all go through CloseOnce, whose flag
 * lets Close run a single time. A screen whose layout failed to load pops itself instead.
 */
#include "client/social/clan/ClanInfoWaitScreen.h"

#include <algorithm>

#include "client/social/clan/ClanInfoScreen.h"
#include "client/social/clan/ClanInfoWaitRules.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/component/GUIEventNames.h"
#include "engine/gui/screen/GUIManager.h"

namespace qlx {

namespace {
int64_t WaitNow() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }
}  // namespace

ClanInfoWaitScreen::ClanInfoWaitScreen(const std::string& layout) {
  SetName(kName);
  if (!Load(layout)) {
    LogLine(LogLevel::Warning) << "ClanInfoWaitScreen::ClanInfoWaitScreen: cannot load " << layout;
    SetName(kName);
    return;
  }
  SetName(kName);
  SetInputMode(kInputModal);
  // 0 means "no request" to the wait rule.
  openedAt_ = std::max<int64_t>(WaitNow(), 1);
  SetHandler("okbutton", kEventClick, &ClanInfoWaitScreen::OnCloseButton);
}

ClanInfoWaitScreen::~ClanInfoWaitScreen() = default;

void ClanInfoWaitScreen::Update() {
  if (!IsLoaded()) {
    GUIManager::Instance().PopScreen(IntrusivePtr<Screen>(this));
    return;
  }
  GUIScreen::Update();
  const bool answered = static_cast<bool>(GUIManager::Instance().FindScreen(ClanInfoScreen::kName));
  if (!ClanInfoAwaited(WaitNow(), openedAt_, answered)) CloseOnce();
}

void ClanInfoWaitScreen::CloseOnce() {
  if (closeStarted_) return;
  closeStarted_ = true;
  Close(nullptr);
}

// The handler is static, so it finds its screen through the sender; a sender on another kind of
// screen is ignored.
void ClanInfoWaitScreen::OnCloseButton(const IntrusivePtr<GUIComponent>& sender, int32_t, int32_t) {
  if (!sender) return;
  if (auto* screen = dynamic_cast<ClanInfoWaitScreen*>(sender->GetScreen())) screen->CloseOnce();
}

}  // namespace qlx
