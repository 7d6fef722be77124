/*
 * Pauses the client and pushes a transition whose action later opens the team screen and lifts the
 * pause. The two SetPaused calls form a pair across that delay, so the action has to run for the
 * pause to end.
 */
#include "client/lobby/SwitchToMakeTeamScreen.h"

#include <memory>

#include "client/lobby/MakeTeamScreen.h"
#include "client/net/AccountInfo.h"
#include "client/net/GameClient.h"
#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/gui/screen/TransitionScreen.h"

namespace qlx {

namespace {

// The transition's action: the team screen for the account's sex, then the dispatching goes on.
class SwitchToMakeTeamAction : public TransitionScreen::Action {
 public:
  void perform() override {
    GameClient& client = GameClient::Instance();
    // The mask ignores the other flag bits: flags 5 gives true, flags 4 gives false.
    const bool male = (client.GetAccount().flags & AccountInfo::kMaleTeam) != 0;
    GUIManager::Instance().PushScreen(MakeIntrusive<MakeTeamScreen>(male), 0, true);
    client.SetPaused(false);
  }
};

}  // namespace

void SwitchToMakeTeamScreen() {
  GameClient::Instance().SetPaused(true);
  auto transition = MakeIntrusive<TransitionScreen>(0u);
  transition->SetAction(std::make_unique<SwitchToMakeTeamAction>());
  GUIManager::Instance().PushScreen(transition, 0, true);
}

}  // namespace qlx
