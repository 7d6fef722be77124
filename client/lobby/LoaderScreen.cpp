/*
 * Drives the client's start from Update: each call gathers the frame countdown, the elapsed time
 * and the login status, lets NextLoaderStep decide, stores the state and then performs the step.
 * Preloading runs to its end inside a single update. Starting and giving up both set the volumes,
 * but only starting switches the menu music on and opens the intro.
 */
#include "client/lobby/LoaderScreen.h"

#include <utility>

#include "client/gui/MusicSwitcher.h"
#include "client/lobby/LoaderRules.h"
#include "client/lobby/ShowIntroScreen.h"
#include "client/lobby/SwitchToMainMenuScreen.h"
#include "client/net/GameClient.h"
#include "client/net/LoginData.h"
#include "engine/core/log/LogLine.h"
#include "engine/core/sound/SoundManager.h"
#include "engine/core/sound/SoundPlaylist.h"
#include "engine/core/system/Config.h"
#include "engine/core/tasks/Core.h"
#include "engine/core/tasks/Timer.h"
#include "engine/core/text/TextLocalizer.h"
#include "engine/gui/component/ComponentGlobals.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/input/GameMouse.h"
#include "engine/gui/screen/GUIManager.h"
#include "engine/scene/graph/SceneGraph.h"
#include "engine/scene/node/SceneNode.h"
#include "game/battle/MapDataRepository.h"
#include "game/model/PrototypeRepository.h"
#include "game/model/UnitFaceRepository.h"

namespace qlx {

namespace {

constexpr const char* kMenuMusic = "/sound/menumusic.xml";

int64_t LoaderNowMs() { return static_cast<int64_t>(Core::Instance().GetSystemTimer()->GetTime()); }

void ShowGameCursor(bool shown) {
  if (const IntrusivePtr<GameMouse>& mouse = GUIManager::Instance().GetGameMouse()) mouse->SetVisible(shown);
}

}  // namespace

LoaderScreen::LoaderScreen(std::function<void()> preload) : preload_(std::move(preload)) {
  SetName(kName);
  // Taken before the layout loads, so the loading time counts towards every later time limit.
  startTime_ = LoaderNowMs();
  // These are shared settings, not part of this screen, so they stay in force after it has gone.
  ComponentGlobals& globals = ComponentGlobals::Instance();
  globals.buttonOverSound = "/sound/mouseover.ogg";
  globals.buttonOutSound = "";
  globals.buttonClickSound = "/sound/mouseclick.ogg";
  if (!Load(kLayout)) LogLine(LogLevel::Warning) << "LoaderScreen::LoaderScreen: cannot load " << kLayout;
  // The layout names the screen too; code finds it by this name.
  SetName(kName);
  // Hidden while loading; Start shows it again.
  ShowGameCursor(false);
  // Stays null without a layout, which is why Update tests it before setting the caption.
  if (IsLoaded()) message_ = GetComponent("message");
}

LoaderScreen::~LoaderScreen() = default;

void LoaderScreen::Update() {
  GUIScreen::Update();
  // Starting from 10, the tenth update reaches 0 and opens the frame gate. The count then goes on
  // below zero, which the rules treat like 0.
  --frameCountdown_;
  const LoginData& login = GameClient::Instance().GetLoginData();
  const LoaderDecision next = NextLoaderStep(state_, frameCountdown_, LoaderNowMs() - startTime_,
                                             login.IsComplete(), login.loginStatus);
  // Stored before the step runs, so an update made from within a step would not repeat that step.
  state_ = next.state;
  switch (next.step) {
    case LoaderStep::kPreload:
      // A given function replaces the built-in loading; it is not run in addition to it.
      if (preload_) {
        preload_();
      } else {
        Preload();
      }
      break;
    case LoaderStep::kShowAuthorization:
      if (message_) message_->SetCaption(Localize(u"$hierarchy.authorization"));
      break;
    case LoaderStep::kStart:
      Start();
      break;
    case LoaderStep::kGiveUp:
      // The menu then plays at the player's volumes; its music stays off.
      ApplyVolumes();
      SwitchToMainMenuScreen();
      break;
    case LoaderStep::kNothing:
      break;
  }
}

// The clock runs on during this blocking work: if it takes longer than 2000 ms and no login is
// awaited, the very next update starts the intro.
void LoaderScreen::Preload() {
  LogLine(LogLevel::Info) << "Preload started";
  // Runs one scene frame before the long loads, since the loader gets no further update until they
  // are done.
  if (SceneGraph* graph = SceneGraph::Peek()) graph->Frame();
  SoundManager::Instance().load_profiles("/sound/preload.xml");
  LogLine(LogLevel::Info) << "Sound preloaded";
  MapDataRepository::Instance().Preload();
  PrototypeRepository::Instance().LoadAll();
  UnitFaceRepository::Instance().EnsureLoaded();
  LogLine(LogLevel::Info) << "Preload succeeded.";
}

// Reads the configuration at the time of the call, so volumes changed during loading are picked
// up.
void LoaderScreen::ApplyVolumes() {
  const Config& config = Config::Instance();
  SoundManager& sound = SoundManager::Instance();
  sound.set_group_volume(config.soundvolume, SoundManager::kSoundGroup);
  sound.set_group_volume(config.musicvolume, SoundManager::kMusicGroup);
}

// The volumes are set before the music is switched, so that it begins at the player's level. Index
// 0 opens the intro chain, whose screens then advance by themselves.
void LoaderScreen::Start() {
  ShowGameCursor(true);
  ApplyVolumes();
  MusicSwitcher::Instance().SwitchMusic(kMenuMusic);
  ShowIntroScreen(0);
}

}  // namespace qlx
