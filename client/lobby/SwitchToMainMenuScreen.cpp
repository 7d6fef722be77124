#include "client/lobby/SwitchToMainMenuScreen.h"

#include <memory>

#include "client/lobby/MainMenuScreen.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

namespace {

// The transition's action: a new main menu on the stack, then the dispatching goes on.
class SwitchScreen : public TransitionScreen::Action {
 public:
  void perform() override {
    GUIManager::Instance().PushScreen(MakeIntrusive<MainMenuScreen>(), 0, true);
    GameClient::Instance().SetPaused(false);
  }
};

}  // namespace

void SwitchToMainMenuScreen() {
  GameClient::Instance().SetPaused(true);
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<SwitchScreen>());
  GUIManager::Instance().PushScreen(transition, 0, true);
}

}  // namespace qlx
