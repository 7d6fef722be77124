#include "client/lobby/LoaderScreen.h"

#include "client/lobby/SwitchToMainMenuScreen.h"
#include "client/net/GameClient.h"
#include "client/net/LoginData.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "game/battle/MapDataRepository.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

int64_t LoaderNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

void ShowGameCursor(bool shown) {
  if (const IntrusivePtr<GameMouse>& mouse = GUIManager::Instance().GetGameMouse()) mouse->SetVisible(shown);
}

}  // namespace

LoaderScreen::LoaderScreen() {
  SetName(kName);
  startTime_ = LoaderNowMs();
  ComponentGlobals& globals = ComponentGlobals::Instance();
  globals.buttonOverSound = "/sound/mouseover.ogg";
  globals.buttonOutSound = "";
  globals.buttonClickSound = "/sound/mouseclick.ogg";
  if (!Load(kLayout)) LogLine(LogLevel::Warning) << "LoaderScreen::LoaderScreen: cannot load " << kLayout;
  // The layout names the screen too; code finds it by this name.
  SetName(kName);
  ShowGameCursor(false);
  if (IsLoaded()) message_ = GetComponent("message");
}

LoaderScreen::~LoaderScreen() = default;

void LoaderScreen::Update() {
  GUIScreen::Update();
  if (--frameCountdown_ > 0) return;
  const int64_t elapsed = LoaderNowMs() - startTime_;
  if (elapsed < kMinDelayMs) return;
  switch (state_) {
    case kPreload:
      Preload();
      state_ = kCheckLogin;
      break;
    case kCheckLogin: {
      const LoginData& data = GameClient::Instance().GetLoginData();
      if (data.IsComplete() && data.loginStatus == LoginData::kNoStatus) {
        if (message_) message_->SetCaption(Localize(u"$hierarchy.authorization"));
        state_ = kWaitLogin;
      } else {
        Start(elapsed);
      }
      break;
    }
    case kWaitLogin:
      if (GameClient::Instance().GetLoginData().loginStatus != LoginData::kNoStatus) {
        state_ = kStart;
      } else if (elapsed > kLoginWaitMs) {
        state_ = kGaveUp;
        SwitchToMainMenuScreen();
      }
      break;
    case kStart:
      Start(elapsed);
      break;
    default:
      break;
  }
}

void LoaderScreen::Preload() {
  LogLine(LogLevel::Info) << "Preload started";
  if (SceneGraph* graph = SceneGraph::Peek()) graph->Frame();
  SoundManager::Instance().load_profiles("/sound/preload.xml");
  LogLine(LogLevel::Info) << "Sound preloaded";
  MapDataRepository::Instance().Preload();
  PrototypeRepository::Instance().LoadAll();
  UnitFaceRepository::Instance().EnsureLoaded();
  LogLine(LogLevel::Info) << "Preload succeeded.";
}

void LoaderScreen::Start(int64_t elapsed) {
  if (elapsed <= kStartAfterMs) return;
  state_ = kStarted;
  ShowGameCursor(true);
  SwitchToMainMenuScreen();
}

}  // namespace qlx
